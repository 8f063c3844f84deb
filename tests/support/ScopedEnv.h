// Sets (or, with nullptr, removes) an environment variable for one scope and
// puts the old value back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quorin::test {

class ScopedEnv {
public:
    ScopedEnv(const char* Name, const char* Value) : FName(Name) {
        if (const char* old = std::getenv(Name)) FOld = old;
        Value ? setenv(Name, Value, 1) : unsetenv(Name);
    }
    ~ScopedEnv() { FOld ? setenv(FName.c_str(), FOld->c_str(), 1) : unsetenv(FName.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

}  // namespace quorin::test
