#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumtar {

// How an HTTP GET ended.
enum class HttpOutcome {
    Done,             // a 2xx answer, the body received whole
    HttpError,        // the server answered with an error status, or sent more than allowed
    HostUnreachable,  // the name does not resolve or nobody accepts the connection
    TimedOut,         // the whole request took longer than allowed
    ConnectionLost,   // the connection broke before the answer was complete
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::HostUnreachable;
    long status = 0;  // the HTTP status, 0 when none came
    std::vector<std::uint8_t> body;
    std::string detail;  // the client's own words on a failure, for a log
};

struct HttpRequest {
    std::string url;  // http:// or https://
    std::uint32_t timeout_ms = 30000;
    // A body growing past this is cut off and reported as an HTTP error.
    std::size_t max_body = 1 << 20;
    // Set from another thread, ends the request soon as lost.
    const std::atomic<bool>* cancel = nullptr;
};

// One blocking GET over libcurl (HTTPS verified against the system's certificates). Safe to
// call from any thread; each call has its own handle.
HttpResult http_get(const HttpRequest& request);

// A path segment with every byte outside the unreserved set percent-encoded.
std::string url_escape(const std::string& segment);

}  // namespace lumtar
