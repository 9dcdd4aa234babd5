// What every call of the game's services does around its body: the value it answers with, a storage failure
// turned into Unavailable, and the caller's token checked.
#pragma once

#include <new>
#include <string>

#include "ServiceStore.h"
#include "gameservices/GameServices.h"

namespace gameservices {

template <class T>
Result<T> Ok(T value) {
    Result<T> result;
    result.value = std::move(value);
    return result;
}

// The last storage failure this thread met, for the health report.
inline thread_local std::string lastStorageFailure;

// Runs a call and turns a storage failure into Unavailable: nothing was committed.
template <class T, class Body>
Result<T> Guarded(Body body) {
    try {
        return body();
    } catch (const StorageError& error) {
        lastStorageFailure = error.what();
        return Fail<T>(Status::Unavailable, "", "storage unavailable");
    } catch (const std::bad_alloc&) {
        return Fail<T>(Status::Unavailable, "", "out of memory");
    }
}

// Authenticates the token and checks that it is playerId's own.
#define PURRFALL_OWNER_OR_FAIL(T)                                                    \
    Result<std::string> caller = Authenticate(token);                                \
    if (!caller.IsOk()) return Fail<T>(caller.status, caller.field, caller.message); \
    if (caller.value != playerId) return Fail<T>(Status::Forbidden, "player_id", "not your player");

#define PURRFALL_SIGNED_IN_OR_FAIL(T)                 \
    Result<std::string> caller = Authenticate(token); \
    if (!caller.IsOk()) return Fail<T>(caller.status, caller.field, caller.message);

}  // namespace gameservices
