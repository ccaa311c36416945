#include "platform/games/SecretStore.h"

#include <cstdlib>
#include <filesystem>

#include <libsecret/secret.h>

namespace platform {

namespace {

// Lookup, Store and Forget must pass this same schema, because libsecret matches on its name as
// well as on the attributes. The entry with a null name ends the attribute list. Being static, the
// pointer stays valid for the calls that use it.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.shardlands.CloudAccount",
        SECRET_SCHEMA_NONE,
        {
            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// Takes ownership of the error: the text is copied before the error is freed, so the caller must
// not touch it afterwards. A null error gives "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Whether a session bus can be reached without starting one: GLib would otherwise try to launch
// a bus of its own through X11 when the address is unset.
bool HasSessionBus() {
    // A non-empty address is enough here; whether anything answers on it is found out by the
    // service call in Open.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // With XDG_RUNTIME_DIR set to /run/user/1000 this looks for /run/user/1000/bus. The overload
    // taking an error code returns false on a file system error instead of throwing.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

std::unique_ptr<DesktopSecretStore> DesktopSecretStore::Open(std::string& reason) {
    // This test has to come before the first libsecret call, since that call is what would make
    // GLib look for a bus.
    if (!HasSessionBus()) {
        reason = "no session bus";
        return nullptr;
    }
    // Opening a session is a call to the service itself, so it fails when none runs and none can
    // be started on demand.
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        reason = "no secret service: " + TakeMessage(error);
        return nullptr;
    }
    // The service was fetched only to prove that it answers. Its reference is dropped here because
    // the password calls take no service object.
    g_object_unref(service);
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<DesktopSecretStore>(new DesktopSecretStore());
}

std::optional<std::string> DesktopSecretStore::Lookup(const std::string& server, const std::string& user) {
    GError* error = nullptr;
    // The attributes are name and value pairs ended by a null pointer; the names must be those in
    // Schema().
    gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "server", server.c_str(), "user",
                                                user.c_str(), nullptr);
    // A failed call and a missing item both end as nullopt, so the caller cannot tell them apart.
    if (error) g_error_free(error);
    if (!secret) return std::nullopt;
    std::string password = secret;
    secret_password_free(secret);   // wipes the copy before freeing it
    return password;
}

bool DesktopSecretStore::Store(const std::string& server, const std::string& user, const std::string& password,
                               std::string& error) {
    // The label is only for display. Lookups go by the attributes, so changing this wording leaves
    // stored items reachable.
    const std::string label = "Shardlands cloud save (" + user + " on " + server + ")";
    GError* gerror = nullptr;
    const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                                   nullptr, &gerror, "server", server.c_str(), "user", user.c_str(),
                                                   nullptr);
    if (ok) return true;
    error = "the secret store refused the password: " + TakeMessage(gerror);
    return false;
}

void DesktopSecretStore::Forget(const std::string& server, const std::string& user) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "server", server.c_str(), "user", user.c_str(), nullptr);
    if (error) g_error_free(error);
}

std::unique_ptr<ISecretStore> OpenSecretStore(std::string& note) {
    std::string reason;
    // The reason is filled in only when Open returns null, so it is used only in the fallback
    // note, for example "passwords are kept for this run only (no session bus)".
    if (auto store = DesktopSecretStore::Open(reason)) {
        note = "passwords are kept in the desktop's secret store";
        return store;
    }
    note = "passwords are kept for this run only (" + reason + ")";
    return std::make_unique<MemorySecretStore>();
}

}  // namespace platform
