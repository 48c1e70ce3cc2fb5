/*
 * Each test gets its own HTTP server on a loopback port the system picks. One background thread
 * accepts and answers clients one at a time. It reads the request line's path, looks the path up
 * in the routes the test registered, and replies by that route's behaviour. The routes are shared
 * with the test thread under a mutex. The held connections belong to the server thread until the
 * destructor has joined it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lumtar::test {

// A small HTTP/1.0 server on 127.0.0.1 for the firmware server tests: each path has an answer,
// one that never comes, or a connection closed halfway. It serves until destroyed; every wait
// in it is bounded, so a test that goes wrong ends instead of hanging.
class HttpTestServer {
public:
    // NeverAnswer keeps the connection open with no reply; CloseHalfway sends the full length
    // header but only half the body.
    enum class Behaviour { Answer, NeverAnswer, CloseHalfway };
    struct Route {
        int status = 200;
        std::string body;
        Behaviour behaviour = Behaviour::Answer;
    };

    HttpTestServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 lets the system choose; getsockname then reads back which port it was.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        // The thread starts last, once the socket and port are ready.
        thread_ = std::thread([this] { serve(); });
    }
    ~HttpTestServer()
    {
        // The serve loop checks the flag at least every 50 ms, so the join waits no longer than
        // one poll plus any answer in progress.
        stop_.store(true);
        thread_.join();
        // Held connections are closed only after the join, when no other thread can touch held_.
        for (const int held : held_)
            ::close(held);
        ::close(listener_);
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // May be called while the server runs; a later call for the same path replaces the earlier
    // route.
    void route(const std::string& path, Route route)
    {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }

private:
    // Clients are served one after another, but a NeverAnswer client is only held, so it does not
    // block the next.
    void serve()
    {
        while (!stop_.load()) {
            pollfd entry{listener_, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                answer(client);
        }
    }

    // The request's path, read until the blank line (bounded in time and size).
    static std::string request_path(int client)
    {
        std::string request;
        char buffer[1024];
        // Reading stops at the blank line, at 16384 bytes, after 2 s of silence, or at end of
        // stream.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd entry{client, POLLIN, 0};
            if (::poll(&entry, 1, 2000) <= 0)
                break;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t start = request.find(' ');
        const std::size_t end = request.find(' ', start + 1);
        // The path lies between the first two spaces, e.g. "GET /fw.bin HTTP/1.0" gives "/fw.bin";
        // a request without two spaces gives "", which falls to the 404 route unless "" is
        // registered.
        return start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    }

    void answer(int client)
    {
        const std::string path = request_path(client);
        // Any unregistered path gets a 404 with body "not found".
        Route route{404, "not found"};
        {
            std::lock_guard lock(mutex_);
            if (const auto found = routes_.find(path); found != routes_.end())
                route = found->second;
        }
        if (route.behaviour == Behaviour::NeverAnswer) {
            held_.push_back(client);  // closed when the server goes
            return;
        }
        // Content-Length always counts the whole body, so a CloseHalfway client with a 10-byte
        // body gets 5 bytes and then sees the connection close early.
        std::string reply = "HTTP/1.0 " + std::to_string(route.status) + " X\r\nContent-Length: " +
                            std::to_string(route.body.size()) + "\r\n\r\n";
        reply += route.behaviour == Behaviour::CloseHalfway ? route.body.substr(0, route.body.size() / 2) : route.body;
        const ssize_t ignored = ::write(client, reply.data(), reply.size());
        (void)ignored;
        ::close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    // Guarded by mutex_, since route() runs on the test's thread and answer() on the server's.
    std::map<std::string, Route> routes_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace lumtar::test
