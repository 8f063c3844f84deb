// What the host says about an exception that left a plug-in's run entry. A
// library built elsewhere may let one out; on the worker thread it would end
// the program, and with it the user's shape and undo history, so the workers
// catch everything and the run is refused with this text.
#pragma once

#include <exception>
#include <string>

namespace quorin {

// Why the run stopped, said as the end of "... can't run on this shape:
// <why>": the exception's own text when it has one.
inline std::string PluginExceptionText(const std::exception_ptr& Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        return std::string("its run stopped with the error \"") + e.what() + "\"";
    } catch (...) {
    }
    return "its run stopped with an exception";
}

}  // namespace quorin
