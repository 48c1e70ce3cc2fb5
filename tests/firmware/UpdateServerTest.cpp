/*
 * Runs UpdateServerClient against a local HttpTestServer and checks which HttpOutcome each server
 * behaviour gives, and which message key server_outcome_text picks for that outcome on list and
 * file requests. The two fetch helpers block on a promise that the client's callback fulfils, so
 * each request is checked in order. firmware_list_url and firmware_file_url are tested without a
 * server. Destroying a client ends its pending request without a callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "base/MessageKeys.h"
#include "firmware/FirmwareFiles.h"
#include "firmware/UpdateServer.h"
#include "support/HttpTestServer.h"

namespace lumtar {
namespace {

using test::HttpTestServer;
using Behaviour = HttpTestServer::Behaviour;

// Short waits so that a server that never answers costs little; the test's own wait is longer.
constexpr ServerWaits kWaits{500, 500};
constexpr auto kTestWait = std::chrono::seconds(20);

// The callback sets the promise and the test waits up to kTestWait for it. Without an answer the
// test is marked failed and an empty HttpResult is returned, so the caller's checks fail rather
// than hang.
HttpResult fetch_list(const std::string& server)
{
    UpdateServerClient client(kWaits);
    std::promise<HttpResult> answer;
    auto result = answer.get_future();
    client.fetch_list(server, [&answer](const HttpResult& got) { answer.set_value(got); });
    if (result.wait_for(kTestWait) != std::future_status::ready) {
        ADD_FAILURE() << "no answer";
        return {};
    }
    return result.get();
}

HttpResult fetch_file(const std::string& server, const std::string& name)
{
    UpdateServerClient client(kWaits);
    std::promise<HttpResult> answer;
    auto result = answer.get_future();
    client.fetch_file(server, name, [&answer](const HttpResult& got) { answer.set_value(got); });
    if (result.wait_for(kTestWait) != std::future_status::ready) {
        ADD_FAILURE() << "no answer";
        return {};
    }
    return result.get();
}

// A port on which nobody listens: one just given up by a listener.
std::string closed_server()
{
    std::string url;
    {
        HttpTestServer gone;
        url = gone.url();
    }
    return url;
}

TEST(UpdateServer, ListOutcomes)
{
    HttpTestServer server;
    const std::string list = "Vexa4#4.12#v412.flsh#2024-01-05#new#\n";
    server.route("/download/Flash/flashinfo.txt", {200, list});
    // This call gives the server with a trailing slash and the loop below gives it without one,
    // yet both reach the same route.
    const HttpResult done = fetch_list(server.url() + "/");
    EXPECT_EQ(done.outcome, HttpOutcome::Done);
    EXPECT_EQ(std::string(done.body.begin(), done.body.end()), list);

    struct Case {
        const char* name;
        HttpTestServer::Route route;
        HttpOutcome outcome;
        int text;
    };
    const Case cases[] = {
        {"not found", {404, "gone"}, HttpOutcome::HttpError, ids::kFileListError},
        {"server error", {500, ""}, HttpOutcome::HttpError, ids::kFileListError},
        {"never answers", {200, list, Behaviour::NeverAnswer}, HttpOutcome::TimedOut, ids::kServerUnavailable},
        {"closes halfway", {200, list, Behaviour::CloseHalfway}, HttpOutcome::ConnectionLost, ids::kConnectionError},
    };
    for (const Case& c : cases) {
        // Routing the same path again replaces its answer, so one server serves every case in
        // turn.
        server.route("/download/Flash/flashinfo.txt", c.route);
        const HttpResult result = fetch_list(server.url());
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.detail;
        // No failure returns a partial body, not even when the connection closes halfway through
        // sending the list.
        EXPECT_TRUE(result.body.empty()) << c.name;
        EXPECT_EQ(server_outcome_text(ServerRequest::List, c.outcome).first_key(), c.text) << c.name;
    }
    // A port just released by a listener refuses the connection, which is reported as
    // HostUnreachable rather than as a time-out.
    EXPECT_EQ(fetch_list(closed_server()).outcome, HttpOutcome::HostUnreachable);
}

TEST(UpdateServer, FileRequests)
{
    HttpTestServer server;
    const auto bytes = firmware_test::firmware_bytes(firmware_test::counting_image(700), 110);
    // The name holds a space, so the route is the percent-encoded path: "v4 12.flsh" is requested
    // as "v4%2012.flsh".
    server.route("/download/Flash/v4%2012.flsh", {200, std::string(bytes.begin(), bytes.end())});
    const HttpResult done = fetch_file(server.url(), "v4 12.flsh");
    EXPECT_EQ(done.outcome, HttpOutcome::Done);
    EXPECT_EQ(done.body, bytes);

    EXPECT_EQ(fetch_file(server.url(), "missing.flsh").outcome, HttpOutcome::HttpError);
    // A name with a path separator, which firmware_file_url refuses, ends in HttpError just as a
    // missing file does.
    EXPECT_EQ(fetch_file(server.url(), "../secret").outcome, HttpOutcome::HttpError);
    // A 512062-byte body is sent with status 200, yet the client is expected to report HttpError,
    // not Done.
    server.route("/download/Flash/big.flsh", {200, std::string(512062, 'x')});
    EXPECT_EQ(fetch_file(server.url(), "big.flsh").outcome, HttpOutcome::HttpError);

    struct Case {
        HttpOutcome outcome;
        int text;
    };
    // For file requests every transport failure shares kConnectionError, whereas for the list a
    // time-out gives kServerUnavailable.
    for (const Case& c : {Case{HttpOutcome::Done, ids::kFileLoaded}, Case{HttpOutcome::HttpError, ids::kFileLoadingError},
                          Case{HttpOutcome::HostUnreachable, ids::kConnectionError},
                          Case{HttpOutcome::TimedOut, ids::kConnectionError},
                          Case{HttpOutcome::ConnectionLost, ids::kConnectionError}})
        EXPECT_EQ(server_outcome_text(ServerRequest::File, c.outcome).first_key(), c.text);
}

TEST(UpdateServer, AddressAndPaths)
{
    EXPECT_EQ(firmware_list_url("https://a.example/"), "https://a.example/download/Flash/flashinfo.txt");
    EXPECT_EQ(firmware_file_url("http://a.example", "v1.flsh"), "http://a.example/download/Flash/v1.flsh");
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "a\nb"})
        EXPECT_FALSE(firmware_file_url("http://a.example", name)) << name;
    ::setenv("LUMTAR_UPDATE_SERVER", "http://configured.example", 1);
    EXPECT_EQ(default_update_server(), "http://configured.example");
    ::unsetenv("LUMTAR_UPDATE_SERVER");
    EXPECT_NE(default_update_server(), "http://configured.example");
}

TEST(UpdateServer, AClientGoingAwayEndsItsRequest)
{
    HttpTestServer server;
    server.route("/download/Flash/flashinfo.txt", {200, "x", Behaviour::NeverAnswer});
    bool answered = false;
    {
        // Waits of 60 seconds outlast the test, so only the destruction of the client at the end
        // of this block can end the request that never gets an answer.
        UpdateServerClient client(ServerWaits{60000, 60000});
        client.fetch_list(server.url(), [&answered](const HttpResult&) { answered = true; });
    }
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace lumtar
