/*
 * Builds the update server's URLs and runs their HTTP requests on one background thread. The
 * server comes from the environment variable when it is set and non-empty, then from the setting,
 * then from the built-in default. The fetch calls queue a job with its callback. serve takes the
 * jobs in order, performs the blocking GET and calls the callback on the worker thread unless a
 * stop was requested. Destruction sets the cancel flag given to every request, requests a stop and
 * wakes the thread.
 */
#include "firmware/UpdateServer.h"

#include <cstdlib>

#include "base/MessageKeys.h"
#include "firmware/FirmwareFile.h"
#include "firmware/ProgramUpdateInfo.h"

namespace lumtar {

namespace {

constexpr const char* kServerVariable = "LUMTAR_UPDATE_SERVER";
constexpr const char* kListPath = "/download/Flash/flashinfo.txt";
constexpr const char* kFilePath = "/download/Flash/";
constexpr const char* kProgramInfoPath = "/download/Lumtar.inf";
constexpr std::size_t kLargestList = 1 << 20;

std::string without_trailing_slash(std::string server)
{
    // Every trailing slash is removed, so "host//" joined with "/download/..." yields a single
    // slash.
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server;
}

bool plain_file_name(const std::string& name)
{
    // Refuses names that could leave the directory ('/', '\\', "." and ".."), and control
    // characters too.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

}  // namespace

bool server_overridden()
{
    const char* configured = std::getenv(kServerVariable);
    // An empty variable counts as unset.
    return configured != nullptr && *configured != '\0';
}

std::string default_update_server()
{
    return server_overridden() ? std::getenv(kServerVariable) : LUMTAR_UPDATE_SERVER;
}

std::string chosen_update_server(const std::string& setting)
{
    // A set variable wins even over a non-empty setting.
    return server_overridden() || setting.empty() ? default_update_server() : setting;
}

std::string firmware_list_url(const std::string& server)
{
    return without_trailing_slash(server) + kListPath;
}

std::string program_info_url(const std::string& server)
{
    return without_trailing_slash(server) + kProgramInfoPath;
}

std::optional<std::string> firmware_file_url(const std::string& server, const std::string& name)
{
    if (!plain_file_name(name))
        return std::nullopt;
    // Only the name is escaped; the server part is used as given.
    return without_trailing_slash(server) + kFilePath + url_escape(name);
}

Message server_outcome_text(ServerRequest request, HttpOutcome outcome)
{
    const bool list = request == ServerRequest::List;
    switch (outcome) {
    case HttpOutcome::Done:
        return Message::key(list ? ids::kFileListRead : ids::kFileLoaded);
    case HttpOutcome::HttpError:
        return Message::key(list ? ids::kFileListError : ids::kFileLoadingError);
    case HttpOutcome::HostUnreachable:
    case HttpOutcome::TimedOut:
        return Message::key(list ? ids::kServerUnavailable : ids::kConnectionError);
    // ConnectionLost falls through to the generic connection error text.
    case HttpOutcome::ConnectionLost:
        break;
    }
    return Message::key(ids::kConnectionError);
}

UpdateServerClient::UpdateServerClient(ServerWaits waits)
    : waits_(waits), thread_([this](std::stop_token stop) { serve(stop); })
{
}

UpdateServerClient::~UpdateServerClient()
{
    // cancel_ is the flag each queued request was given.
    cancel_.store(true);
    thread_.request_stop();
    wake_.notify_all();
}

void UpdateServerClient::fetch_list(const std::string& server, Answer answer)
{
    post({HttpRequest{firmware_list_url(server), waits_.list_ms, kLargestList, &cancel_}, std::move(answer)});
}

void UpdateServerClient::fetch_program_info(const std::string& server, Answer answer)
{
    post({HttpRequest{program_info_url(server), waits_.list_ms, kLargestProgramInfo, &cancel_}, std::move(answer)});
}

void UpdateServerClient::fetch_file(const std::string& server, const std::string& name, Answer answer)
{
    const std::optional<std::string> url = firmware_file_url(server, name);
    if (!url) {
        // An unusable name is answered at once, on the caller's thread, as an HttpError with
        // status 0.
        answer(HttpResult{HttpOutcome::HttpError, 0, {}, "not a plain file name"});
        return;
    }
    // The size limit is the largest firmware file plus its overhead, and the wait is file_ms
    // rather than list_ms.
    post({HttpRequest{*url, waits_.file_ms, FirmwareFile::kImageCapacity + FirmwareFile::kOverhead, &cancel_},
          std::move(answer)});
}

void UpdateServerClient::post(Job job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void UpdateServerClient::serve(std::stop_token stop)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // Returns false only when a stop is requested and no job waits. A job still queued is
            // taken, but its answer is dropped after the GET.
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        const HttpResult result = http_get(job.request);
        // Checked after the GET so that no callback runs once a stop has been requested.
        if (stop.stop_requested())
            return;
        // The callback runs on the worker thread outside the lock, so it may post new jobs.
        job.answer(result);
    }
}

}  // namespace lumtar
