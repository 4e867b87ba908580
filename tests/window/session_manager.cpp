// A desktop session manager of the smallest kind, for the X tests: it speaks XSMP (libSM over
// libICE) to one client and does what its standard input says, one command a line, printing each
// thing it hears on standard output, one line each:
//
//   listening local/HOST:/tmp/.ICE-unix/PID   first: the value of SESSION_MANAGER for the client
//   registered                                the client joined the session
//   save-yourself none|errors|any             sends SaveYourself (save both, shutdown, not fast)
//                                             with that interaction style
//     interact-request                        the client asked to talk to the player: it may,
//                                             at once (Interact is sent)
//     interact-done cancel-shutdown=0|1
//     save-yourself-done success=0|1          the client's answer
//   die                                       sends Die
//     closed                                  the client closed its connection (or it broke)
//
// Only a client on the local socket, with no authentication data, is accepted: a test's own. It
// ends at the end of its input or on SIGTERM, removing its socket files.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn client = nullptr;
IceConn clientIce = nullptr;
// The client said goodbye; its connection is closed once the message that said so is handled.
bool clientLeft = false;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The library listens on TCP too; only a client on the local socket is let in.
Bool AnyLocalHost(char* hostName) {
    return hostName && std::strncmp(hostName, "local/", 6) == 0 ? True : False;
}

Status Register(SmsConn conn, SmPointer, char* /*previousId*/) {
    char* id = SmsGenerateClientID(conn);
    const Status status = SmsRegisterClientReply(conn, id ? id : const_cast<char*>("test-client"));
    std::free(id);
    Say("registered");
    return status;
}

void InteractRequest(SmsConn conn, SmPointer, int) {
    Say("interact-request");
    SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool cancelShutdown) {
    Say(std::string("interact-done cancel-shutdown=") + (cancelShutdown ? "1" : "0"));
}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void Phase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

void SaveYourselfDone(SmsConn, SmPointer, Bool success) {
    Say(std::string("save-yourself-done success=") + (success ? "1" : "0"));
}

void Closed() {
    if (client) SmsCleanUp(client);
    if (clientIce) {
        IceSetShutdownNegotiation(clientIce, False);
        IceCloseConnection(clientIce);
    }
    if (client) Say("closed");
    client = nullptr;
    clientIce = nullptr;
}

void CloseConnection(SmsConn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    clientLeft = true;
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}

Status NewClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = Register;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = Phase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

// A connection that breaks is the client gone, not a reason for this program to exit, as the
// library's own handler would.
void IgnoreIoError(IceConn) {}

// Asked to end (SIGTERM, SIGINT, SIGHUP): the listeners go first, taking their socket files in
// /tmp/.ICE-unix with them.
volatile sig_atomic_t ending = 0;
extern "C" void NoteEnding(int) {
    ending = 1;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "session-manager: %s\n", why.c_str());
    std::exit(1);
}

void Command(const std::string& line) {
    if (!client) {
        Say("no-client");
        return;
    }
    if (line.rfind("save-yourself ", 0) == 0) {
        const std::string style = line.substr(14);
        const int interact = style == "any"      ? SmInteractStyleAny
                             : style == "errors" ? SmInteractStyleErrors
                                                 : SmInteractStyleNone;
        SmsSaveYourself(client, SmSaveBoth, True, interact, False);
    } else if (line == "die") {
        SmsDie(client);
    } else {
        Say("unknown " + line);
    }
    IceFlush(clientIce);
}

}  // namespace

int main() {
    IceSetIOErrorHandler(IgnoreIoError);
    struct sigaction end {};
    end.sa_handler = NoteEnding;  // no SA_RESTART: poll() returns at once
    sigemptyset(&end.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &end, nullptr);
    char error[256] = "";
    if (!SmsInitialize("tessaly-tests", "1", NewClient, nullptr, AnyLocalHost, sizeof error,
                       error)) {
        Fail(std::string("SmsInitialize: ") + error);
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        Fail(std::string("IceListenForConnections: ") + error);
    IceListenObj local = nullptr;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], AnyLocalHost);
        char* address = IceGetListenConnectionString(listeners[i]);
        if (!local && std::strncmp(address, "local/", 6) == 0) {
            local = listeners[i];
            Say(std::string("listening ") + address);
        }
        std::free(address);
    }
    if (!local) Fail("no local socket to listen on");

    std::string input;
    while (!ending) {
        std::vector<pollfd> fds{{0, POLLIN, 0}, {IceGetListenConnectionNumber(local), POLLIN, 0}};
        if (clientIce) fds.push_back({IceConnectionNumber(clientIce), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) {
            char buffer[256];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n <= 0) break;
            input.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = input.find('\n')) != std::string::npos;) {
                Command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        if (fds[1].revents && !clientIce) {
            IceAcceptStatus accepted;
            clientIce = IceAcceptConnection(local, &accepted);
            if (!clientIce) continue;
            // The connection's own set-up, then the session protocol's, come as messages.
            while (IceConnectionStatus(clientIce) == IceConnectPending) {
                if (IceProcessMessages(clientIce, nullptr, nullptr) == IceProcessMessagesIOError) {
                    break;
                }
            }
            if (IceConnectionStatus(clientIce) != IceConnectAccepted) Closed();
        }
        if (fds.size() > 2 && fds[2].revents) {
            if (IceProcessMessages(clientIce, nullptr, nullptr) != IceProcessMessagesSuccess ||
                clientLeft) {
                clientLeft = false;
                Closed();
            }
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
