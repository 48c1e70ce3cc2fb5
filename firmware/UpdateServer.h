#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/Message.h"
#include "platform/HttpClient.h"

namespace lumtar {

// The update server's address: the environment variable LUMTAR_UPDATE_SERVER when set, else
// the build's default. The window's settings and --server override it.
std::string default_update_server();
// Whether the environment (or --server, which sets it) names the server.
bool server_overridden();
// The server a request goes to: the environment (or --server) first, then a setting of the
// caller's (the window's address field; empty for none), then the build's default.
std::string chosen_update_server(const std::string& setting);
std::string firmware_list_url(const std::string& server);
// The information file about the newest program (see ProgramUpdateInfo.h).
std::string program_info_url(const std::string& server);
// Nothing for a name that is not a plain file name (a list is untrusted input).
std::optional<std::string> firmware_file_url(const std::string& server, const std::string& name);

enum class ServerRequest { List, File };
// The status text of a request's outcome.
Message server_outcome_text(ServerRequest request, HttpOutcome outcome);

// How long a request may take: the file request waits 10 s, the list our own choice.
struct ServerWaits {
    std::uint32_t list_ms = 30000;
    std::uint32_t file_ms = 10000;
};

// Fetches the list and firmware files on a thread of its own, one request at a time in the
// order asked; each answer goes to its callback on that thread.
class UpdateServerClient {
public:
    using Answer = std::function<void(const HttpResult&)>;

    explicit UpdateServerClient(ServerWaits waits = {});
    // Cancels what is under way; no callback comes after this.
    ~UpdateServerClient();
    UpdateServerClient(const UpdateServerClient&) = delete;
    UpdateServerClient& operator=(const UpdateServerClient&) = delete;

    void fetch_list(const std::string& server, Answer answer);
    // The program's information file, waited for as long as the list.
    void fetch_program_info(const std::string& server, Answer answer);
    // A name refused by firmware_file_url() is answered as an HTTP error at once, on the
    // caller's thread.
    void fetch_file(const std::string& server, const std::string& name, Answer answer);

private:
    struct Job {
        HttpRequest request;
        Answer answer;
    };
    void post(Job job);
    void serve(std::stop_token stop);

    ServerWaits waits_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::jthread thread_;
};

}  // namespace lumtar
