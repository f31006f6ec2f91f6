#include "Dsn.hpp"
#include "Envelope.hpp"
#include "Json.hpp"
#include "Options.hpp"
#include "RunFolder.hpp"
#include "Scope.hpp"
#include "Uuid.hpp"
#include "Value.hpp"
#include "Worker.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace TavroSentry {

namespace {

constexpr std::chrono::milliseconds kFlushTime{2000};

// One started client: its options, its run folder and, with a DSN, its worker.
struct Client {
    std::unique_ptr<sentry_options_t> options;
    RunFolder folder;
    std::unique_ptr<Worker> worker;
};

int CloseClient(std::unique_ptr<Client> client) {
    if (!client)
        return 0;
    if (client->worker)
        client->worker->Stop(kFlushTime);
    const int stayed = client->folder.CountEnvelopes();
    client->folder.Release();
    return stayed;
}

// Trivially destructible, so it can still be read while the statics are being destroyed.
bool stateAlive = false;

// Destroyed when the library unloads (or the process ends): a running client is closed then, so
// that no worker thread outlives the code, and later calls find no state and do nothing.
struct State {
    State() { stateAlive = true; }
    ~State() {
        stateAlive = false;
        CloseClient(std::move(client));
    }

    std::mutex mutex;
    std::unique_ptr<Client> client;
    Scope scope;
} state;

std::unique_ptr<Client> TakeClient() {
    std::lock_guard lock(state.mutex);
    return std::move(state.client);
}

void AddDefaults(sentry_value_t event, const sentry_options_t& options) {
    SetIfAbsent(event, "platform", sentry_value_new_string("native"));
    if (options.release)
        SetIfAbsent(event, "release", sentry_value_new_string(options.release->c_str()));
    if (options.environment)
        SetIfAbsent(event, "environment", sentry_value_new_string(options.environment->c_str()));
    sentry_value_t sdk = sentry_value_new_object();
    sentry_value_set_by_key(sdk, "name", sentry_value_new_string(SENTRY_SDK_NAME));
    sentry_value_set_by_key(sdk, "version", sentry_value_new_string(SENTRY_SDK_VERSION));
    SetIfAbsent(event, "sdk", sdk);
}

// The event's own identifier when it has a valid one, else a new one written into it.
sentry_uuid_t EventId(sentry_value_t event) {
    sentry_uuid_t id;
    if (ParseUuid(sentry_value_as_string(sentry_value_get_by_key(event, "event_id")), id) &&
        !sentry_uuid_is_nil(&id))
        return id;
    id = NewUuid();
    sentry_value_set_by_key(event, "event_id", sentry_value_new_string(UuidText(id).c_str()));
    return id;
}

// TAVRO_SENTRY_REQUIRE_HANDLER set to anything but "" or "0": start only with a handler file, as a
// crash backend that has to launch its handler does.
bool HandlerRequired() {
    const char* value = std::getenv("TAVRO_SENTRY_REQUIRE_HANDLER");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool HandlerPresent(const sentry_options_t& options) {
    std::error_code ec;
    return options.handlerPath && std::filesystem::is_regular_file(*options.handlerPath, ec);
}

void Warn(const char* text) {
    std::fprintf(stderr, "[sentry] WARN %s\n", text);
}

} // namespace

} // namespace TavroSentry

using namespace TavroSentry;

extern "C" {

int sentry_init(sentry_options_t* options) {
    std::unique_ptr<sentry_options_t> owned(options);
    if (!owned || !stateAlive)
        return 1;
    sentry_close();

    if (HandlerRequired() && !HandlerPresent(*owned)) {
        Warn("the crash handler cannot be found; the client does not start");
        return 1;
    }
    auto client = std::make_unique<Client>();
    std::optional<Dsn> dsn;
    if (owned->dsn && !owned->dsn->empty()) {
        dsn = ParseDsn(*owned->dsn);
        if (!dsn)
            Warn("the DSN cannot be parsed; nothing will be sent"); // the DSN holds the key: not printed
    }
    if (!client->folder.Open(owned->databasePath))
        return 1;
    const auto leftovers = client->folder.TakeOverLeftovers();
    if (dsn) {
        client->worker = std::make_unique<Worker>(*dsn);
        for (const auto& envelope : leftovers)
            client->worker->Enqueue(PendingEnvelope{envelope, {}});
    }
    client->options = std::move(owned);

    std::lock_guard lock(state.mutex);
    state.client = std::move(client);
    return 0;
}

int sentry_close(void) {
    if (!stateAlive)
        return 0;
    const int stayed = CloseClient(TakeClient());
    state.scope.Clear();
    return stayed;
}

void sentry_set_tag(const char* key, const char* value) {
    if (stateAlive)
        state.scope.SetTag(key, value);
}

void sentry_set_user(sentry_value_t user) {
    if (stateAlive)
        state.scope.SetUser(user);
    else
        sentry_value_decref(user);
}

sentry_uuid_t sentry_capture_event(sentry_value_t event) {
    if (!stateAlive) {
        sentry_value_decref(event);
        return sentry_uuid_nil();
    }
    std::lock_guard lock(state.mutex);
    if (!state.client || sentry_value_get_type(event) != SENTRY_VALUE_TYPE_OBJECT) {
        sentry_value_decref(event);
        return sentry_uuid_nil();
    }
    const sentry_uuid_t id = EventId(event);
    if (!state.client->worker) { // sending is off: the event goes nowhere
        sentry_value_decref(event);
        return id;
    }
    AddDefaults(event, *state.client->options);
    state.scope.ApplyTo(event);
    const std::string payload = ToJson(event);
    sentry_value_decref(event);

    const std::string name = UuidText(id);
    std::string envelope = BuildEnvelope(name, payload);
    if (const auto path = state.client->folder.Write(name, envelope))
        state.client->worker->Enqueue(PendingEnvelope{*path, {}});
    else // not on disk, so it is lost if it cannot be sent in this run
        state.client->worker->Enqueue(PendingEnvelope{{}, std::move(envelope)});
    return id;
}

} // extern "C"
