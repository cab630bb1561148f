/*
 * Runs a command and turns a Failure or std::bad_alloc into a message box and a false return;
 * other exceptions pass on to the caller.
 */
#include "label/doc/LabelHost.h"

#include <new>

#include "base/Failure.h"

namespace label {

bool RunLabelCommand(LabelHost& host, LabelString failureText, const std::function<void()>& command, MessageIcon icon)
{
    std::string detail;
    try {
        command();
        return true;
    } catch (const Failure& failure) {
        detail = failure.Detail();
    } catch (const std::bad_alloc&) {
        detail = "out of memory";
    }
    host.Message(LoadLabelString(failureText), {}, MessageButtons::Ok, icon, detail);
    return false;
}

}  // namespace label
