#pragma once
// plotanza and the desktop shell: the graph file type in the registration store, the desktop
// entry and MIME type that let file managers open graphs with plotanza, and the open requests a
// second "plotanza FILE" sends the program already running (service "PLOTANZA", topic "system",
// execute string [open("FILE")]).
#include <memory>
#include <string>

class CMainFrame;
class OpenRequestServer;
class RegistrationStore;

inline constexpr const char* OpenService = "PLOTANZA";
inline constexpr const char* OpenTopic = "system";

// Writes the keys of the graph file type: "PlanzaFileType" = "PLANZA File Type", its
// shell\open\ddeexec = [open("%1")] and shell\open\command = programPath + " -e"; ".pnz" =
// "PlanzaFileType" when that key is missing or empty. Nothing is written (and the store not read
// again) when every key holds its value already, else one change (RegistrationStore::Change).
// Raises what the change raises.
void RegisterFileType(RegistrationStore& store, const std::string& programPath);

// The desktop entry of plotanza and the MIME type of *.pnz below the user's data folder, each
// refreshed only when it differs; none when the system has its own (an installed package). Raises a file failure when one cannot be written; returns, for a
// warning, why the desktop's databases were not refreshed (UpdateDesktopDatabases).
std::string InstallDesktopIntegration(const std::string& programPath);

// Hands path (made absolute) to a running plotanza; true when it took the request, so this
// process can end. False when none took it, also when the channel cannot be used here (an
// unusable runtime folder; ServeOpenRequests then says why).
bool HandToRunningProgram(const std::string& path);

// Serves the open requests of later "plotanza FILE" starts: each [open("FILE")] opens FILE in
// frame on the next turn of the event loop. Null when another program serves them already, or
// when the socket cannot be made (an unusable runtime folder; it then says why on standard
// error), so the program runs on its own.
std::unique_ptr<OpenRequestServer> ServeOpenRequests(CMainFrame& frame);
