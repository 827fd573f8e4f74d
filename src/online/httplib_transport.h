#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "online/transport.h"

namespace httplib {
class Client;
}

namespace online {

// The desktop's transport: one worker thread sends the requests in turn with cpp-httplib, each
// under short time-outs, so the frame loop never waits on the network. Destroying it cuts the
// request under way short (its socket is shut) and drops the ones not sent.
class HttplibTransport : public Transport {
  public:
    explicit HttplibTransport(std::string server);
    ~HttplibTransport() override;
    HttplibTransport(const HttplibTransport&) = delete;
    HttplibTransport& operator=(const HttplibTransport&) = delete;

    void send(HttpRequest request, Done done) override;
    const std::string& server() const override { return server_; }

  private:
    void run();
    std::string server_;
    std::unique_ptr<httplib::Client> client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<HttpRequest, Done>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace online
