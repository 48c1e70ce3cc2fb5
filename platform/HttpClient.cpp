/*
 * Fetches a URL with libcurl and reports an HttpOutcome. The body is collected up to max_body, and
 * a cancel flag is polled during the transfer. On any failure the body is emptied and a text for
 * the user is returned. url_escape percent-encodes everything except the unreserved characters.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace lumtar {

namespace {

constexpr const char* kAgent = "LumtarGSM";

struct Received {
    std::vector<std::uint8_t>* body;
    std::size_t limit;
    bool too_large = false;
};

// Returning fewer bytes than were given makes libcurl end the transfer with a write error;
// too_large records that the cause was the size limit.
std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& received = *static_cast<Received*>(user);
    const std::size_t bytes = size * count;
    if (received.body->size() + bytes > received.limit) {
        received.too_large = true;
        return 0;  // makes libcurl stop with a write error
    }
    received.body->insert(received.body->end(), data, data + bytes);
    return bytes;
}

int check_cancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A null cancel pointer never cancels. A non-zero return aborts the transfer, and that code
    // falls into the default ConnectionLost case.
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

void global_init()
{
    static std::once_flag once;
    // call_once means that threads making their first request at the same moment initialise
    // libcurl only once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpOutcome outcome_of(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpOutcome::HostUnreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpOutcome::TimedOut;
    case CURLE_HTTP_RETURNED_ERROR:
        return HttpOutcome::HttpError;
    default:
        return HttpOutcome::ConnectionLost;
    }
}

}  // namespace

HttpResult http_get(const HttpRequest& request)
{
    global_init();
    HttpResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) {
        result.detail = "libcurl could not start";
        return result;
    }
    Received received{&result.body, request.max_body};
    char error[CURL_ERROR_SIZE] = {};
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only http and https are accepted, both for the first URL and for up to 5 redirects.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // With FAILONERROR, a status of 400 or above fails with CURLE_HTTP_RETURNED_ERROR, which maps
    // to HttpError.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters when requests run
    // on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout_ms));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // The progress callback is called only when NOPROGRESS is off, so the cancel check depends on
    // this line.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_cancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));

    const CURLcode code = curl_easy_perform(curl);
    // The status is read even on failure, so an HTTP error still reports its code, for example
    // 404.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (code == CURLE_OK) {
        result.outcome = HttpOutcome::Done;
        return result;
    }
    // A failed transfer returns no partial body.
    result.body.clear();
    result.outcome = received.too_large ? HttpOutcome::HttpError : outcome_of(code);
    // libcurl's own error buffer is used when it holds text; otherwise the generic text for the
    // code is used.
    result.detail = received.too_large ? "the answer is larger than allowed"
                                       : (error[0] != '\0' ? error : curl_easy_strerror(code));
    return result;
}

std::string url_escape(const std::string& segment)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : segment) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        // For example, a space becomes "%20" and '/' becomes "%2F", while letters, digits and
        // "-._~" are kept as they are.
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace lumtar
