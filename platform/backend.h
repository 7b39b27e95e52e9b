// Each operating-system service is a small interface with a real backend
// and a test backend.  The backend in use is installed per service; until
// one is, the service's real backend serves.
#pragma once

#include <atomic>
#include <type_traits>

namespace platform {

// The real backend of a service; each service's source defines its own.
template <class Service>
Service& RealBackend();

template <class Service>
struct InstalledBackend {
    static inline std::atomic<Service*> service{nullptr};
};

// The backend in use.
template <class Service>
Service& Current() {
    Service* installed = InstalledBackend<Service>::service.load();
    return installed ? *installed : RealBackend<Service>();
}

// Installs a backend; null restores the real one.  The caller keeps
// ownership.  The service is always named (Install<Shell>(&recording)), so
// a backend is never installed as a service of its own type.
template <class Service>
void Install(std::type_identity_t<Service>* service) {
    InstalledBackend<Service>::service.store(service);
}

// Installs a backend for the lifetime of the scope and restores the one
// that was installed before.
template <class Service>
class ScopedBackend {
public:
    explicit ScopedBackend(std::type_identity_t<Service>& service)
        : previous_(InstalledBackend<Service>::service.exchange(&service)) {}
    ~ScopedBackend() { InstalledBackend<Service>::service.store(previous_); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Service* previous_;
};

}  // namespace platform

// Setup's services name the same template from their own namespace.
namespace platform::sys {
using platform::Current;
using platform::Install;
using platform::ScopedBackend;
}  // namespace platform::sys
