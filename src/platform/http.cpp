// HTTP GET and POST through libcurl (see http.h). Each request has its own easy handle; the global
// set-up runs once, from the thread that starts the first request.
#include "platform/http.h"

#include <curl/curl.h>

#include <mutex>

namespace {

std::once_flag CurlStarted;

struct TReceived {
    std::string Body;
    bool TooLong = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<TReceived*>(user);
    size_t bytes = size * count;
    if (received->Body.size() + bytes > HttpMaxAnswerBytes) {
        received->TooLong = true;
        return 0; // curl stops the transfer with CURLE_WRITE_ERROR
    }
    received->Body.append(data, bytes);
    return bytes;
}

} // namespace

namespace {

THttpAnswer Request(const std::string& url, const std::string* body) {
    std::call_once(CurlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    THttpAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.Error = "cannot start a request";
        return answer;
    }
    TReceived received;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers,
                                body ? "Content-Type: application/octet-stream" : "Content-Type: text/html");
    headers = curl_slist_append(headers, "Accept: text/html, */*");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (body) {
        // The body goes at once: no wait for a "100 Continue" the server may never send.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    // Worker threads must not see signals, and the resolver must not use alarm() for its time-out.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, HttpConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, HttpRequestTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // cookies kept for this request only
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.Status);
    if (code != CURLE_OK)
        answer.Error = received.TooLong ? "answer too long" : curl_easy_strerror(code);
    else if (answer.Status < 200 || answer.Status > 299)
        answer.Error = "status " + std::to_string(answer.Status);
    else {
        answer.Ok = true;
        answer.Body = std::move(received.Body);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

} // namespace

THttpAnswer HttpGet(const std::string& url) {
    return Request(url, nullptr);
}

THttpAnswer HttpPost(const std::string& url, const std::string& body) {
    return Request(url, &body);
}

THttpGet::THttpGet(std::string url) : Address(std::move(url)) {
    std::call_once(CurlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Worker = std::thread([this] { Run(); });
}

THttpGet::THttpGet(std::string url, std::string body)
    : Address(std::move(url)), Body(std::move(body)), Post(true) {
    std::call_once(CurlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Worker = std::thread([this] { Run(); });
}

THttpGet::~THttpGet() {
    if (Worker.joinable()) Worker.join();
}

void THttpGet::Run() {
    Answer = Post ? HttpPost(Address, Body) : HttpGet(Address);
    Finished.store(true, std::memory_order_release);
}

THttpAnswer THttpGet::Wait() {
    if (Worker.joinable()) Worker.join();
    return std::move(Answer);
}
