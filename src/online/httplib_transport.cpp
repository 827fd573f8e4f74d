/*
 * Runs HTTP requests one after another on a single worker thread fed by a queue. `send` and the
 * destructor share the queue and the stop flag with the worker under one mutex, while the request
 * itself runs outside it. Callbacks run on the worker thread, so a caller must pass the result on
 * to its own thread.
 */
#include "online/httplib_transport.h"

#include <httplib.h>

namespace online {

HttplibTransport::HttplibTransport(std::string server) : server_(std::move(server)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
    client_ = std::make_unique<httplib::Client>(server_);
    client_->set_connection_timeout(2, 0);
    client_->set_read_timeout(10, 0);
    client_->set_write_timeout(10, 0);
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    // Started last, since the worker uses the client at once.
    worker_ = std::thread([this] { run(); });
}

HttplibTransport::~HttplibTransport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Requests still queued are dropped without their callbacks being called.
        queue_.clear();
    }
    wake_.notify_all();
    // A request under way ends now, not at its time-out: the game is closing.
    client_->stop();
    worker_.join();
}

void HttplibTransport::send(HttpRequest request, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(request), std::move(done));
    }
    wake_.notify_one();
}

void HttplibTransport::run() {
    httplib::Client& client = *client_;
    for (;;) {
        std::pair<HttpRequest, Done> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // The lock is released by now, so `send` never waits for a request to finish.
        const HttpRequest& r = job.first;
        httplib::Headers headers;
        if (!r.token.empty()) headers.emplace("Authorization", "Bearer " + r.token);
        httplib::Result res = r.method == "POST"
                                  ? client.Post(r.path.c_str(), headers, r.body, "application/json")
                                  : client.Get(r.path.c_str(), headers);
        HttpResponse out;
        if (res) {
            out.status = res->status;
            out.body = std::move(res->body);
        } else {
            out.error = httplib::to_string(res.error());
        }
        if (job.second) job.second(std::move(out));
    }
}

}  // namespace online
