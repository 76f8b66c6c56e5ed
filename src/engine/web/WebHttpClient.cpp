// The browser build's HTTP client: the same interface as the desktop's, over the page's fetch.
// Requests carry the heads the desktop sends (the browser sets Host and the length itself) under
// the same time and size limits, and their replies arrive on the page's one thread, the GET
// handles turning done and the POST completions running from the fetch's own callback.
#include <emscripten.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/HttpClient.h"
#include "engine/HttpWire.h"

namespace engine {

namespace {

// MahjongFetch spells out the same text for requests aborted by a shutdown; keep the two alike.
constexpr const char* ShutDownText = "HTTP client shut down";

// What the page's fetch answers is handed to the request of its id.
struct Pending {
    // Finish calls this at most once, after the entry has left the map.
    std::function<void(const HttpResponse&)> done;
    HttpResponse refused;  // the answer of a request that never went out
};

struct ClientState {
    std::map<int, Pending> pending;
    // Counts up without reuse, so a late answer cannot reach another request.
    int nextId = 1;
    bool shutDown = false;
    long connectMs = 0, totalMs = 0;
};

ClientState& State()
{
    // Never deleted, so callbacks that arrive during static destruction still find a live map.
    static ClientState* state = new ClientState;
    return *state;
}

// Request heads as "Name: value" lines after the request line, without what the browser writes
// itself; JSON of [[name, value], ...] for the page script.
std::string HeaderListJson(const std::string& head)
{
    std::string json = "[";
    size_t start = head.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        size_t end = head.find("\r\n", start);
        // An empty line ends the head.
        if (end == std::string::npos || end == start) break;
        std::string line = head.substr(start, end - start);
        // Left on the line break, which the next round steps over; set before the continues below
        // so that they move on too.
        start = end;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        // A value of spaces alone becomes empty, as npos erases all of it.
        value.erase(0, value.find_first_not_of(' '));
        std::string lower;
        // Lowered for the comparison only; the name is sent as spelled. The cast matters because
        // tolower is undefined for negative values.
        for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "host" || lower == "content-length" || lower == "connection" || lower == "proxy-connection")
            continue;
        auto quote = [](const std::string& s) {
            std::string out = "\"";
            for (unsigned char c : s) {
                if (c == '"' || c == '\\') {
                    out += '\\';
                    out += char(c);
                } else if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
            }
            return out + "\"";
        };
        if (json.size() > 1) json += ",";
        json += "[" + quote(name) + "," + quote(value) + "]";
    }
    return json + "]";
}

void Finish(int id, HttpResponse response)
{
    auto& pending = State().pending;
    auto it = pending.find(id);
    if (it == pending.end()) return;
    // Taken out of the map before the callback runs, since the callback may start a new request
    // and change the map. A second answer for the same id finds nothing and is dropped.
    Pending done = std::move(it->second);
    pending.erase(it);
    if (done.done) done.done(response);
    Engine::Wake();  // whoever polls it may be resting
}

// Starts the page's fetch of request `id`; its end comes back through mahjong_http_done.
EM_JS(void, MahjongFetch,
      (int id, const char* method, const char* url, const char* headers, const char* body, int bodySize, int timeoutMs,
       double maxBytes),
      {
          const request = {
              method : UTF8ToString(method),
              headers : JSON.parse(UTF8ToString(headers)),
              body : bodySize > 0 || UTF8ToString(method) == "POST" ? HEAPU8.slice(body, body + bodySize) : undefined,
              cache : "no-store",
              redirect : "manual",
              credentials : "omit"
          };
          const address = UTF8ToString(url);
          const controller = new AbortController();
          request.signal = controller.signal;
          let why = "";
          const timer = setTimeout(
              function() {
                  // The reason is noted before the abort, because the catch handler below sees
                  // only a rejected promise and tells a timeout from a shutdown by it.
                  why = "timeout";
                  controller.abort();
              },
              timeoutMs);
          Module.mahjongFetches = Module.mahjongFetches || {};
          Module.mahjongFetches[id] = function()
          {
              why = "shutdown";
              controller.abort();
          };
          const finish = function(status, bytes, error, flags)
          {
              clearTimeout(timer);
              delete Module.mahjongFetches[id];
              const size = bytes ? bytes.length : 0;
              // At least one byte is asked for, so an empty body still has a buffer of its own.
              const data = _malloc(Math.max(1, size));
              if (size) HEAPU8.set(bytes, data);
              const length = lengthBytesUTF8(error) + 1;
              const text = _malloc(length);
              stringToUTF8(error, text, length);
              // The C++ side copies both buffers before it returns, so they can be freed right
              // after. The last argument is 1 for a timeout, 2 for a reply over the limit,
              // otherwise 0.
              _mahjong_http_done(id, status, data, size, text, flags);
              _free(data);
              _free(text);
          };
          fetch(address, request)
              .then(async function(reply) {
                  // With manual redirects the browser hides the target and the status, so a
                  // redirect is answered as an error with status 0.
                  if (reply.type == "opaqueredirect") return finish(0, null, "redirect not followed", 0);
                  const declared = Number(reply.headers.get("Content-Length") || "0");
                  // A declared length over the limit ends the exchange before the body is read. A
                  // missing header counts as 0 and leaves the limit to the loop below.
                  if (declared > maxBytes) {
                      controller.abort();
                      return finish(reply.status, null, "reply larger than " + maxBytes + " bytes", 2);
                  }
                  const reader = reply.body.getReader();
                  const parts = [];
                  let total = 0;
                  for (;;) {
                      const step = await reader.read();
                      if (step.done) break;
                      total += step.value.length;
                      // The bytes received are counted as well, since the declared length may be
                      // absent or that of the compressed body. With a limit of 100, parts of 60
                      // and 50 stop at 110; exactly 100 passes.
                      if (total > maxBytes) {
                          controller.abort();
                          return finish(reply.status, null, "reply larger than " + maxBytes + " bytes", 2);
                      }
                      parts.push(step.value);
                  }
                  const all = new Uint8Array(total);
                  let at = 0;
                  for (const part of parts) {
                      all.set(part, at);
                      at += part.length;
                  }
                  finish(reply.status, all, "", 0);
              })
              .catch(function(error) {
                  if (why == "timeout") return finish(0, null, "timed out after " + timeoutMs + " ms", 1);
                  if (why == "shutdown") return finish(0, null, "HTTP client shut down", 0);
                  finish(0, null, "no connection: " + (error && error.message ? error.message : String(error)), 0);
              });
      });

EM_JS(void, MahjongFetchAbortAll, (), {
    for (const id in (Module.mahjongFetches || {})) Module.mahjongFetches[id]();
});

// Starts an exchange whose response goes to `done`, on the page's thread; a request refused
// before it went out answers at the next frame, as a reply would.
void Start(const std::string& method, const std::string& url, const std::map<std::string, std::string>& headers,
           const std::string& body, long timeoutMs, size_t maxBodyBytes, std::function<void(const HttpResponse&)> done)
{
    ClientState& state = State();
    const int id = state.nextId++;
    state.pending[id] = Pending{std::move(done)};
    HttpResponse refused;
    http::Address address;
    if (state.shutDown) {
        refused.error = ShutDownText;
    } else if (http::ParseAddress(url, address, refused.error)) {
        // The caller's positive timeout wins, then the default set by SetDefaultTimeouts, then the
        // built-in one: a timeout of 0 with a set total of 15000 gives 15000 ms.
        const long totalMs = timeoutMs > 0       ? timeoutMs
                             : state.totalMs > 0 ? state.totalMs
                                                 : HttpClient::DefaultTimeoutMs;
        const bool sendsBody = method == "POST";
        // Built only for its header lines; the fetch gets method and address separately.
        std::string head = http::BuildHead(method, address, headers, sendsBody, body.size(), false);
        // These pointers hold only during the call. The script copies the strings and the body
        // before it returns, so nothing here has to outlive it.
        MahjongFetch(id, method.c_str(), url.c_str(), HeaderListJson(head).c_str(), body.data(), int(body.size()),
                     int(totalMs), double(maxBodyBytes));
        return;
    }
    // Refused before it went out: answered on a later turn of the page's loop, as a reply would be.
    state.pending[id].refused = refused;
    // The delay keeps `done` from running inside Start, before the caller has its handle. The id
    // itself travels in the pointer argument, so there is nothing to free.
    emscripten_async_call(
        [](void* arg) {
            const int id = int(reinterpret_cast<intptr_t>(arg));
            auto it = State().pending.find(id);
            if (it != State().pending.end()) Finish(id, it->second.refused);
        },
        reinterpret_cast<void*>(intptr_t(id)), 0);
}

}  // namespace

std::shared_ptr<HttpGet> HttpClient::Get(const std::string& url, long timeoutMs, size_t maxBodyBytes)
{
    auto request = std::make_shared<HttpGet>();
    // The lambda shares ownership of the handle, so the caller may drop it early. The response is
    // stored before done_ is set, so whoever sees done_ finds the full reply.
    Start("GET", url, {}, "", timeoutMs, maxBodyBytes, [request](const HttpResponse& response) {
        request->response_ = response;
        request->done_.store(true);
    });
    return request;
}

void HttpClient::Post(const std::string& url, const std::map<std::string, std::string>& headers, std::string body,
                      long timeoutMs, std::function<void(const HttpResponse&)> completion)
{
    Start("POST", url, headers, body, timeoutMs, DefaultMaxBodyBytes, [completion](const HttpResponse& response) {
        // An empty completion is allowed; a set one runs through GuardedCall, unlike the one given
        // to Send.
        if (completion) GuardedCall("HttpClient POST completion", [&] { completion(response); });
    });
}

void HttpClient::Send(const std::string& method, const std::string& url,
                      const std::map<std::string, std::string>& headers, const std::string& body, long timeoutMs,
                      size_t maxBodyBytes, const std::function<void(const HttpResponse&)>& completion)
{
    Start(method, url, headers, body, timeoutMs, maxBodyBytes, completion);
}

HttpResponse HttpClient::Perform(const std::string&, const std::string&, const std::map<std::string, std::string>&,
                                 const std::string&, long, size_t)
{
    // A fetch answers on a later turn of the page's loop, which a blocking wait on this thread
    // would hold up, so each call returns an error at once.
    HttpResponse response;
    response.error = "the browser has no synchronous HTTP: use Get, Post or Send";
    return response;
}

void HttpClient::Shutdown()
{
    // Set before the aborts, so a request started by a completion they trigger is refused. The
    // aborted requests answer after this method has returned.
    State().shutDown = true;
    MahjongFetchAbortAll();
}

void HttpClient::Resume()
{
    // Lets new requests out again; those already aborted are not restarted.
    State().shutDown = false;
}

bool HttpClient::IsShutDown()
{
    return State().shutDown;
}

void HttpClient::SetDefaultTimeouts(long connectMs, long totalMs)
{
    State().connectMs = connectMs;
    // Read when a request starts, so running ones keep their timers.
    State().totalMs = totalMs;
}

}  // namespace engine

// Called from the page script alone, so it needs KEEPALIVE to survive linking and C linkage to
// keep its plain name.
extern "C" EMSCRIPTEN_KEEPALIVE void mahjong_http_done(int id, int status, const char* body, int size,
                                                       const char* error, int flags)
{
    engine::HttpResponse response;
    response.status = status;
    // Copied by size, so zero bytes in the body are kept; the error text ends at its terminator.
    response.body.assign(body, size_t(size));
    response.error = error;
    response.timedOut = flags == 1;
    response.tooLarge = flags == 2;
    engine::Finish(id, std::move(response));
}
