/*
 * Carries the add-on's HTTP calls to a local server and records each one for later inspection. A
 * session passes its agent and timeouts to its connections, and a connection passes these with its
 * server and port to its requests, each time by copy. A request must then go through send,
 * receive, and query or read in that order, which its sent and received flags enforce. The ledger,
 * behind one mutex, holds the open handles and the recorded exchanges.
 */
#include "winhttp.h"
#include "WideText.hpp"
#include "WindowsSettings.hpp"
#include "WinHttpLedger.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <set>

// WinHTTP in synchronous mode over libcurl. Only server names that the driver mapped to a
// loopback port can be reached (plain HTTP standing in for TLS); any other name does not
// resolve, so the stand-in never leaves the machine. The whole exchange runs in
// WinHttpSendRequest; failures after the connection show in WinHttpReceiveResponse.

namespace {

using Clock = std::chrono::steady_clock;

// 16,777,216 bytes; a body of exactly this size is still accepted by OnBody.
constexpr std::size_t kBodyLimit = 16 * 1024 * 1024;
// Caps what WinHttpQueryDataAvailable reports at once; WinHttpReadData may take more in one call.
constexpr DWORD kChunk = 8192;

enum class Kind { Session, Connection, Request };

struct Timeouts {
    int resolve = 0, connect = 60000, send = 30000, receive = 30000;
};

// One struct serves all three kinds, and kind tells which fields count. No handle points to its
// parent, so a session or connection may be closed while its requests are still in use.
struct Handle {
    Kind kind;
    // Session
    std::string agent;
    Timeouts timeouts;
    // Connection
    std::string server;
    INTERNET_PORT port = 0;
    // Request
    std::string verb, path;
    DWORD flags = 0;
    std::vector<std::string> headers;
    bool sent = false;
    bool received = false;
    // Found out while sending but reported only by WinHttpReceiveResponse, where callers of
    // WinHTTP expect it.
    DWORD receiveError = 0;
    long status = 0;
    std::string body;
    // Offset of the first unread body byte; it never passes body.size(), so the subtractions in
    // the read calls cannot wrap.
    std::size_t readPos = 0;
};

// The live set owns its handles. The mutex guards the set and the exchanges, not the fields inside
// a handle.
struct Ledger {
    std::mutex mutex;
    std::set<Handle*> live;
    std::vector<WinHttpLedger::Exchange> exchanges;
};

Ledger& TheLedger() {
    static Ledger* ledger = new Ledger();
    return *ledger;
}

// From here on the handle belongs to the live set, and WinHttpCloseHandle deletes it.
HINTERNET Register(std::unique_ptr<Handle> handle) {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    Handle* raw = handle.release();
    ledger.live.insert(raw);
    return raw;
}

// The live handle of that kind, or null with the last error set. Handles are used from one
// thread at a time, as the synchronous mode expects.
Handle* Lookup(HINTERNET h, Kind kind) {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    auto* handle = static_cast<Handle*>(h);
    // The address is looked up before anything is read through it, so a handle that is closed or
    // was never issued is not dereferenced.
    if (ledger.live.count(handle) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (handle->kind != kind) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return handle;
}

// Runs first in each WinHTTP entry point: a nonzero value from EnterCall becomes the last error,
// and the call ends before it changes a handle.
bool Faulted(const char* name) {
    if (DWORD fault = WindowsSettings::EnterCall(name)) {
        SetLastError(fault);
        return true;
    }
    return false;
}

// Zero and -1 both mean no timeout and become 86,400,000 ms. With a limit of 5000, 60000 gives
// 5000 and 3000 stays 3000; a limit of zero or less leaves the timeout alone.
int Effective(int timeout, int limit) {
    if (timeout <= 0)
        timeout = 24 * 3600 * 1000; // WinHTTP's "infinite"
    return limit > 0 ? std::min(timeout, limit) : timeout;
}

// Shared by the two curl callbacks; it lives on the stack of Perform, which outlasts the transfer.
struct Transfer {
    Handle* request;
    Clock::time_point lastData;
    int idleLimitMs;
    curl_off_t seen = 0;
    bool idleTimeout = false;
    bool tooLong = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // Returning fewer bytes than were offered makes libcurl abort the transfer, which Perform then
    // reports as a connection error.
    if (transfer->request->body.size() + size * count > kBodyLimit) {
        transfer->tooLong = true;
        return 0;
    }
    transfer->request->body.append(data, size * count);
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = Clock::now();
    // Each change in the downloaded count restarts the idle clock, so a slow but steady answer
    // does not trip the receive timeout here.
    if (downloaded != transfer->seen) {
        transfer->seen = downloaded;
        transfer->lastData = now;
        return 0;
    }
    if (now - transfer->lastData > std::chrono::milliseconds(transfer->idleLimitMs)) {
        // The nonzero return aborts the transfer with a callback error rather than a timeout, so
        // this flag is what lets Perform report a timeout.
        transfer->idleTimeout = true;
        return 1;
    }
    return 0;
}

// Header lines separated by CR LF; a length of (DWORD)-1 means zero-terminated.
void AddHeaders(Handle& request, LPCWSTR headers, DWORD length) {
    const std::string text =
        WideText::ToUtf8(headers, length == static_cast<DWORD>(-1) ? WideText::ZeroTerminated : length);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        // Empty lines are dropped: "A: 1\r\n\r\nB: 2\r\n" gives "A: 1" and "B: 2". Without a final
        // CR LF, end is the text's size and the step of two ends the loop.
        if (end > start)
            request.headers.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// Runs the exchange; returns the error of WinHttpSendRequest (0 when it succeeds) and leaves
// the error of WinHttpReceiveResponse in the request.
DWORD Perform(Handle* request, const std::string& body, std::uint16_t loopbackPort, const Timeouts& limits) {
    static std::once_flag curlReady;
    // Global setup must happen once per process, and requests may be sent from several threads.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;

    // The connection goes to the loopback port, while the Host header below carries the server
    // name the add-on asked for.
    std::string url("http://127.0.0.1:");
    url += std::to_string(loopbackPort);
    url += request->path;
    curl_slist* headers = nullptr;
    const bool defaultPort =
        request->port == INTERNET_DEFAULT_HTTPS_PORT || request->port == INTERNET_DEFAULT_HTTP_PORT;
    std::string hostHeader("Host: ");
    hostHeader += request->server;
    // Port 443 or 80 gives "Host: name", port 8443 gives "Host: name:8443".
    if (!defaultPort) {
        hostHeader += ':';
        hostHeader += std::to_string(request->port);
    }
    headers = curl_slist_append(headers, hostHeader.c_str());
    // A header name with no value removes libcurl's own header, so a larger body is sent without
    // waiting for a 100 Continue.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& line : request->headers)
        headers = curl_slist_append(headers, line.c_str());

    Transfer transfer{request, Clock::now(), limits.receive};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request->verb.c_str());
    if (!body.empty()) {
        // libcurl does not copy these bytes, so body must stay alive until the transfer is over.
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request->agent.c_str());
    // Turns off proxies for every host, so proxy settings in the environment cannot divert the
    // loopback request.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Keeps libcurl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect));
    // Added up in 64 bits because the sum can exceed an int: three timeouts of 2,000,000,000 make
    // 6,000,000,000 and are capped at 2,147,483,647.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::min<long long>(
                         static_cast<long long>(limits.connect) + limits.send + limits.receive, 0x7FFFFFFF)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Without this libcurl does not call OnProgress, and the idle timeout would never fire.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    // Stays zero when no connection was made, which decides below which call reports the failure.
    // It has to be read before the handle is cleaned up.
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &request->status);
    // libcurl uses the list during the transfer without copying it, so it is freed only now.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // A refused port makes the send itself fail with ERROR_WINHTTP_CANNOT_CONNECT. A server that
    // accepts and then closes without a word lets the send succeed, and the receive fails with
    // ERROR_WINHTTP_INVALID_SERVER_RESPONSE.
    DWORD sendError = 0;
    if (result == CURLE_OK) {
        request->receiveError = 0;
    } else if (connectTime == 0) {
        sendError = result == CURLE_OPERATION_TIMEDOUT ? ERROR_WINHTTP_TIMEOUT : ERROR_WINHTTP_CANNOT_CONNECT;
    } else if (result == CURLE_OPERATION_TIMEDOUT || transfer.idleTimeout) {
        request->receiveError = ERROR_WINHTTP_TIMEOUT;
    } else if (result == CURLE_GOT_NOTHING || result == CURLE_WEIRD_SERVER_REPLY) {
        request->receiveError = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    } else {
        request->receiveError = ERROR_WINHTTP_CONNECTION_ERROR;
    }
    // Drops a status or partial body that arrived before the failure.
    if (request->receiveError != 0 || sendError != 0) {
        request->status = 0;
        request->body.clear();
    }
    return sendError;
}

} // namespace

namespace WinHttpLedger {

// Counts sessions, connections and requests together, as long as they are not closed.
std::size_t OpenHandles() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    return TheLedger().live.size();
}

std::vector<Exchange> Exchanges() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    return TheLedger().exchanges;
}

void Reset() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    // Open handles stay registered, since their holders still have to use and close them.
    TheLedger().exchanges.clear();
}

} // namespace WinHttpLedger

HINTERNET WinHttpOpen(LPCWSTR pszAgentW, DWORD, LPCWSTR, LPCWSTR, DWORD) {
    if (Faulted("WinHttpOpen"))
        return nullptr;
    auto session = std::make_unique<Handle>();
    session->kind = Kind::Session;
    session->agent = WideText::ToUtf8(pszAgentW);
    return Register(std::move(session));
}

BOOL WinHttpSetTimeouts(HINTERNET hInternet, int nResolveTimeout, int nConnectTimeout, int nSendTimeout,
                        int nReceiveTimeout) {
    if (Faulted("WinHttpSetTimeouts"))
        return FALSE;
    // Tested before the handle, so a value below -1 is reported as a bad parameter even when the
    // handle is bad too.
    if (nResolveTimeout < -1 || nConnectTimeout < -1 || nSendTimeout < -1 || nReceiveTimeout < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Handle* session = Lookup(hInternet, Kind::Session);
    if (session == nullptr)
        return FALSE;
    // Reaches only connections opened afterwards; existing ones keep the timeouts they copied.
    session->timeouts = Timeouts{nResolveTimeout, nConnectTimeout, nSendTimeout, nReceiveTimeout};
    return TRUE;
}

HINTERNET WinHttpConnect(HINTERNET hSession, LPCWSTR pswzServerName, INTERNET_PORT nServerPort, DWORD) {
    if (Faulted("WinHttpConnect"))
        return nullptr;
    Handle* session = Lookup(hSession, Kind::Session);
    if (session == nullptr)
        return nullptr;
    if (pswzServerName == nullptr || *pswzServerName == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto connection = std::make_unique<Handle>();
    connection->kind = Kind::Connection;
    connection->agent = session->agent;
    connection->timeouts = session->timeouts;
    connection->server = WideText::ToUtf8(pswzServerName);
    connection->port = nServerPort;
    return Register(std::move(connection));
}

HINTERNET WinHttpOpenRequest(HINTERNET hConnect, LPCWSTR pwszVerb, LPCWSTR pwszObjectName, LPCWSTR, LPCWSTR,
                             LPCWSTR*, DWORD dwFlags) {
    if (Faulted("WinHttpOpenRequest"))
        return nullptr;
    Handle* connection = Lookup(hConnect, Kind::Connection);
    if (connection == nullptr)
        return nullptr;
    // Copies the connection whole. Its headers, flags and body were never filled, so the request
    // starts out unsent and empty.
    auto request = std::make_unique<Handle>(*connection);
    request->kind = Kind::Request;
    request->verb = pwszVerb != nullptr ? WideText::ToUtf8(pwszVerb) : "GET";
    request->path = pwszObjectName != nullptr ? WideText::ToUtf8(pwszObjectName) : "/";
    // Perform puts the path straight after the port number, so it must begin with a slash: "a/b"
    // becomes "/a/b" and an empty name becomes "/".
    if (request->path.empty() || request->path[0] != '/')
        request->path = "/" + request->path;
    // Only recorded in the exchange; Perform does not look at the flags.
    request->flags = dwFlags;
    return Register(std::move(request));
}

BOOL WinHttpAddRequestHeaders(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, DWORD) {
    if (Faulted("WinHttpAddRequestHeaders"))
        return FALSE;
    Handle* request = Lookup(hRequest, Kind::Request);
    if (request == nullptr)
        return FALSE;
    if (lpszHeaders == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    AddHeaders(*request, lpszHeaders, dwHeadersLength);
    return TRUE;
}

BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                        DWORD dwOptionalLength, DWORD, DWORD_PTR) {
    if (Faulted("WinHttpSendRequest"))
        return FALSE;
    Handle* request = Lookup(hRequest, Kind::Request);
    if (request == nullptr)
        return FALSE;
    // A request handle is good for one send. The test comes before the headers are added, so a
    // refused second send leaves them unchanged.
    if (request->sent) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    if (lpszHeaders != nullptr)
        AddHeaders(*request, lpszHeaders, dwHeadersLength);
    // Set before the outcome is known, so a failed send uses up the request as well.
    request->sent = true;

    const WindowsSettings::Settings settings = WindowsSettings::Get();
    {
        // Recorded before the server name is looked up, so attempts to reach unmapped names are
        // listed too. The timeouts are those the add-on set, before Effective applies the limit.
        WinHttpLedger::Exchange exchange{request->agent,
                                         request->timeouts.resolve,
                                         request->timeouts.connect,
                                         request->timeouts.send,
                                         request->timeouts.receive,
                                         request->server,
                                         request->port,
                                         request->verb,
                                         request->path,
                                         request->flags,
                                         request->headers};
        // Held only for the append and released before Perform, so a slow exchange does not block
        // calls on other threads.
        std::lock_guard<std::mutex> lock(TheLedger().mutex);
        TheLedger().exchanges.push_back(std::move(exchange));
    }
    const auto mapped = settings.hostMap.find(request->server);
    if (mapped == settings.hostMap.end()) {
        SetLastError(ERROR_WINHTTP_NAME_NOT_RESOLVED);
        return FALSE;
    }
    const int limit = settings.timeoutLimitMs;
    const Timeouts effective{
        Effective(request->timeouts.resolve, limit), Effective(request->timeouts.connect, limit),
        Effective(request->timeouts.send, limit), Effective(request->timeouts.receive, limit)};
    // Built with an explicit length, so zero bytes in the body are kept.
    const std::string body = lpOptional != nullptr
                                 ? std::string(static_cast<const char*>(lpOptional), dwOptionalLength)
                                 : std::string();
    // Zero means only that the connection was made; a later failure waits in receiveError.
    if (DWORD error = Perform(request, body, mapped->second, effective)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID) {
    if (Faulted("WinHttpReceiveResponse"))
        return FALSE;
    Handle* request = Lookup(hRequest, Kind::Request);
    if (request == nullptr)
        return FALSE;
    if (!request->sent) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    if (request->receiveError != 0) {
        SetLastError(request->receiveError);
        return FALSE;
    }
    // Opens the way for the header and data calls, which refuse a request without it.
    request->received = true;
    return TRUE;
}

BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR, LPVOID lpBuffer,
                         LPDWORD lpdwBufferLength, LPDWORD) {
    if (Faulted("WinHttpQueryHeaders"))
        return FALSE;
    Handle* request = Lookup(hRequest, Kind::Request);
    if (request == nullptr)
        return FALSE;
    if (!request->received) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    // The number flag is masked out first, because it selects the form of the answer and not the
    // header. The status code is the only header kept.
    if ((dwInfoLevel & ~WINHTTP_QUERY_FLAG_NUMBER) != WINHTTP_QUERY_STATUS_CODE) {
        SetLastError(ERROR_WINHTTP_HEADER_NOT_FOUND);
        return FALSE;
    }
    if (lpdwBufferLength == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((dwInfoLevel & WINHTTP_QUERY_FLAG_NUMBER) != 0) {
        if (lpBuffer == nullptr || *lpdwBufferLength < sizeof(DWORD)) {
            *lpdwBufferLength = sizeof(DWORD);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        *static_cast<DWORD*>(lpBuffer) = static_cast<DWORD>(request->status);
        *lpdwBufferLength = sizeof(DWORD);
        return TRUE;
    }
    const std::wstring text = WideText::FromAscii(std::to_string(request->status));
    // The needed size includes the terminator, the size reported on success does not: with a
    // 4-byte wchar_t, status 200 asks for 16 bytes and reports 12.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (lpBuffer == nullptr || *lpdwBufferLength < bytes) {
        *lpdwBufferLength = bytes;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpBuffer, text.c_str(), bytes);
    *lpdwBufferLength = bytes - sizeof(wchar_t);
    return TRUE;
}

BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD lpdwNumberOfBytesAvailable) {
    if (Faulted("WinHttpQueryDataAvailable"))
        return FALSE;
    Handle* request = Lookup(hRequest, Kind::Request);
    if (request == nullptr)
        return FALSE;
    if (!request->received) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    // A body of 20,000 bytes read as announced gives 8192, 8192, 3616 and then 0, which marks the
    // end.
    if (lpdwNumberOfBytesAvailable != nullptr)
        *lpdwNumberOfBytesAvailable =
            static_cast<DWORD>(std::min<std::size_t>(request->body.size() - request->readPos, kChunk));
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET hRequest, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                     LPDWORD lpdwNumberOfBytesRead) {
    // Cleared before the first check, so a failed read also reports zero bytes.
    if (lpdwNumberOfBytesRead != nullptr)
        *lpdwNumberOfBytesRead = 0;
    if (Faulted("WinHttpReadData"))
        return FALSE;
    Handle* request = Lookup(hRequest, Kind::Request);
    if (request == nullptr)
        return FALSE;
    if (!request->received) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    if (lpBuffer == nullptr && dwNumberOfBytesToRead > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // At the end of the body the count is zero and the call still succeeds, which is how a reading
    // loop knows to stop.
    const std::size_t count =
        std::min<std::size_t>(request->body.size() - request->readPos, dwNumberOfBytesToRead);
    std::memcpy(lpBuffer, request->body.data() + request->readPos, count);
    request->readPos += count;
    if (lpdwNumberOfBytesRead != nullptr)
        *lpdwNumberOfBytesRead = static_cast<DWORD>(count);
    return TRUE;
}

BOOL WinHttpCloseHandle(HINTERNET hInternet) {
    if (Faulted("WinHttpCloseHandle"))
        return FALSE;
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    auto* handle = static_cast<Handle*>(hInternet);
    // Erasing tests and removes the handle under one lock, so a second close finds nothing and
    // gets an error instead of deleting twice. Handles opened from this one stay open and need
    // their own close.
    if (ledger.live.erase(handle) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete handle;
    return TRUE;
}
