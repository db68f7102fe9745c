// DDE between runtime windows: of one application, and of two processes through the bridge.
#include "platform/bridge/dde_bridge.h"
#include "platform/bridge/dde_wire.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Serves application "Calc", topic "Sheet": requests answer "value of ITEM", a poked price is kept,
// answered and pushed to the hot links on it, and the command "refuse" is refused. A request for
// "back" answers 1 when the server could open a channel to "Alpha" meanwhile, else -1.
ObjectSource server_window()
{
    return window_source("w_server", main_window + "\nstring price = 'none'", {},
        {
            {"open", "StartServerDDE('Calc', 'Sheet')"},
            {"ddeexecute", "string command\nGetCommandDDE(command)\nif command = 'refuse' then RespondRemote(false)"},
            {"dderequest",
                "string app, topic, item\nGetDataDDEOrigin(app, topic, item)\n"
                "if item = 'silent' then return\n"
                "if item = 'back' then\nSetDataDDE(String(Sign(OpenChannel('Alpha', 'Sheet'))))\nreturn\nend if\n"
                "if item = 'price' then\nSetDataDDE(price)\nelse\nSetDataDDE('value of ' + item)\nend if"},
            {"ddepoke",
                "string app, topic, item, data\nGetDataDDEOrigin(app, topic, item)\nGetDataDDE(data)\n"
                "price = data\nSetDataDDE(data, 'Calc', 'Sheet', item)"},
        });
}

// Notes the hot-link data it receives.
ObjectSource client_window(bool notes)
{
    const std::string on_data = "string app, topic, item, data\nGetDataDDEOrigin(app, topic, item)\nGetDataDDE(data)\n";
    return window_source(
        "w_client", main_window, {}, {{"ddedata", on_data + (notes ? "note('data ' + item + '=' + data)" : "")}});
}

constexpr std::string_view client_globals = "string null_text\nint channel";

// Every socket of the test's own processes goes into the sandbox, away from other tests' servers.
std::string private_runtime_folder()
{
    const std::string folder = scratch_path("run");
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
}

struct Case {
    std::string_view expression;
    std::string_view expected;
    std::string_view statements = {};
    std::string_view log = {};
};

void check(AppFixture& app, std::initializer_list<Case> cases)
{
    for (const Case& each : cases) {
        EXPECT_EQ(app.eval(each.expression, each.statements), each.expected) << each.statements << "\n"
                                                                             << each.expression;
        EXPECT_EQ(app.take_log(), each.log) << each.expression;
    }
}

TEST(Dde, WindowsOfOneApplication)
{
    private_runtime_folder();
    AppFixture app;
    app.start(
        "SetNull(null_text)\nOpen(w_server)\nOpen(w_client)", {server_window(), client_window(true)}, client_globals);
    check(app,
        {
            {"OpenChannel('Nobody', 'Sheet')", "-1"},
            {"OpenChannel(null_text, 'Sheet')", "null"},
            {"channel > 0", "true", "channel = OpenChannel('calc', 'SHEET')"},
            {"ExecRemote('hello', channel)", "1"},
            {"ExecRemote('hello', 'Calc', 'Sheet')", "1"},
            {"ExecRemote('refuse', 'Calc', 'Sheet')", "-2"},
            // A null among any of the arguments gives a null result.
            {"ExecRemote(null_text, channel)", "null"},
            {"GetRemote('total', s, 'Calc', null_text)", "null", "string s"},
            {"SetRemote('price', null_text, channel)", "null"},
            {"ExecRemote('hello', 'Nobody', 'Sheet')", "-1"},
            {"String(r) + ':' + s", "1:value of total", "string s\nint r\nr = GetRemote('total', s, 'Calc', 'Sheet')"},
            {"String(r) + ':' + s", "1:value of sum", "string s\nint r\nr = GetRemote('sum', s, channel)"},
            // A server that does not answer a request leaves the client to its time-out.
            {"GetRemote('silent', s, channel)", "-2", "string s"},
            {"SetRemote('price', '12', channel)", "1"},
            {"s", "12", "string s\nGetRemote('price', s, 'Calc', 'Sheet')"},
            {"StartHotLink('price', 'Calc', 'Sheet')", "1"},
            {"StartHotLink('Price', 'Calc', 'Sheet')", "-1"},
            {"SetRemote('price', '15', 'Calc', 'Sheet')", "1", {}, "data price=15"},
            {"StopHotLink('price', 'Calc', 'Sheet')", "1"},
            {"StopHotLink('price', 'Calc', 'Sheet')", "-1"},
            {"StartHotLink('price', 'Calc', 'Sheet')", "1"},
        });
    // An unadvise without an item ends every hot link of the client.
    app.run("Post(Handle(w_server), 995, Handle(w_client), 0)");
    app.ui.settle();
    check(app,
        {
            {"SetRemote('price', '15', 'Calc', 'Sheet')", "1"},
            {"StopHotLink('price', 'Calc', 'Sheet')", "1"},
            // That ended the one conversation of the two windows, which the channel was too.
            {"SetRemote('price', '16', channel)", "-2"},
            {"CloseChannel(channel)", "-3"},
            {"SetRemote('price', '16', channel)", "1", "channel = OpenChannel('Calc', 'Sheet')"},
            // Another window may not serve what one already serves, nor one window serve twice.
            {"StartServerDDE('Calc', 'Sheet')", "-1"},
            {"StartServerDDE(w_server, 'Other', 'Topic')", "-1"},
            // Outside an exchange there is nothing to read or answer.
            {"GetDataDDE(s)", "-1", "string s"},
            {"RespondRemote(true)", "-1"},
            // An answered terminate gives 1, even after a refusal.
            {"ExecRemote('refuse', channel)", "-2"},
            {"CloseChannel(channel)", "1"},
            {"CloseChannel(32000)", "-3"},
            {"StopServerDDE(w_server, 'Calc', 'Sheet')", "1"},
            {"OpenChannel('Calc', 'Sheet')", "-1"},
        });
}

// A server that is another Korvane process, running the same window from its source.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& runtime_folder)
    {
        const std::string folder = scratch_path("server");
        const ObjectSource app = application("Open(w_server)");
        const ObjectSource window = server_window();
        write_file(folder + "/" + app.entry, app.text);
        write_file(folder + "/" + window.entry, window.text);
        const CommandResult started = run_command("KORVANE_DISPLAY=offscreen XDG_RUNTIME_DIR='" + runtime_folder + "' '"
            + build_path("bin/korvane") + "' run '" + folder + "' >'" + scratch_path("server.log")
            + "' 2>&1 & echo $!");
        pid_ = std::atoi(started.output.c_str());
    }
    ~ServerProcess() { kill_now(); }

    pid_t pid() const { return pid_; }

    void kill_now()
    {
        if (pid_ > 0)
            kill(pid_, SIGKILL);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

// The time that a process has run, in clock ticks.
long cpu_ticks(pid_t process)
{
    const std::string stat = read_file("/proc/" + std::to_string(process) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            user = std::stol(field);
        if (number == 15)
            system = std::stol(field);
    }
    return user + system;
}

// Until the server has started and answers, for a few seconds at most.
int open_channel_when_up(AppFixture& app)
{
    for (int tries = 0; tries < 100; ++tries) {
        const int channel = std::atoi(app.eval("OpenChannel('Calc', 'Sheet')").c_str());
        if (channel > 0)
            return channel;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

TEST(Dde, TwoProcesses)
{
    const std::string runtime_folder = private_runtime_folder();
    ServerProcess server(runtime_folder);
    AppFixture app;
    app.start("Open(w_client)", {client_window(true)}, client_globals);
    const int channel = open_channel_when_up(app);
    ASSERT_GT(channel, 0) << read_file(scratch_path("server.log"));
    app.run("channel = " + std::to_string(channel));

    // Waiting for a client costs the server nothing: a server that polled would run some 25 ticks of this quarter.
    const long busy_before = cpu_ticks(server.pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_LE(cpu_ticks(server.pid()) - busy_before, 2);

    check(app,
        {
            {"ExecRemote('hello', channel)", "1"},
            {"ExecRemote('refuse', channel)", "-2"},
            {"ExecRemote('hello', 'Calc', 'Sheet')", "1"},
            {"String(r) + ':' + s", "1:value of total", "string s\nint r\nr = GetRemote('total', s, channel)"},
            {"String(r) + ':' + s", "1:value of sum", "string s\nint r\nr = GetRemote('sum', s, 'Calc', 'Sheet')"},
            {"SetRemote('price', '12', channel)", "1"},
            {"s", "12", "string s\nGetRemote('price', s, channel)"},
            {"StartHotLink('price', 'Calc', 'Sheet')", "1"},
            {"SetRemote('price', '15', channel)", "1", {}, "data price=15"},
            {"SetRemote('price', '16', 'Calc', 'Sheet')", "1", {}, "data price=16"},
            {"StopHotLink('price', 'Calc', 'Sheet')", "1"},
            {"SetRemote('price', '17', channel)", "1", "channel = OpenChannel('Calc', 'Sheet')"},
            {"CloseChannel(channel)", "1"},
            {"StartHotLink('price', 'Calc', 'Sheet')", "1"},
        });

    // A peer that has died answers nothing, and the client learns it well within its time-out.
    server.kill_now();
    const auto before = std::chrono::steady_clock::now();
    check(app,
        {
            {"GetRemote('total', s, channel)", "-2", "string s"},
            {"OpenChannel('Calc', 'Sheet')", "-1"},
        });
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));

    // The hot link that died with it does not stand in the way of one with the server's successor.
    ServerProcess successor(runtime_folder);
    ASSERT_GT(open_channel_when_up(app), 0) << read_file(scratch_path("server.log"));
    check(app,
        {
            {"StartHotLink('price', 'Calc', 'Sheet')", "1"},
            {"SetRemote('price', '20', 'Calc', 'Sheet')", "1", {}, "data price=20"},
        });

    // A window that closes does not wait for a partner that has gone, while another program that
    // could answer is still there.
    successor.kill_now();
    ServerProcess third(runtime_folder);
    ASSERT_GT(open_channel_when_up(app), 0) << read_file(scratch_path("server.log"));
    const auto closing = std::chrono::steady_clock::now();
    app.run("Close(w_client)");
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(2));
}

// The client waits for the server's answer while the server, before it answers, initiates to the
// client's process for the first time.
TEST(Dde, AServerMayInitiateToItsClientWhileTheClientWaits)
{
    const std::string runtime_folder = private_runtime_folder();
    ServerProcess server(runtime_folder);
    AppFixture app;
    app.start("Open(w_client)\nStartServerDDE(w_client, 'Alpha', 'Sheet')", {client_window(false)}, client_globals);
    ASSERT_GT(open_channel_when_up(app), 0) << read_file(scratch_path("server.log"));
    const auto before = std::chrono::steady_clock::now();
    check(app, {{"String(r) + ':' + s", "1:1", "string s\nint r\nr = GetRemote('back', s, 'Calc', 'Sheet')"}});
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(800));
}

// A process that serves `own` and, once the file "go" appears, opens a channel to `other` at once,
// without pumping messages in between, executes a command over it, and writes the channel, the
// execute's answer and the milliseconds that both took.
class CrossingPeer {
public:
    CrossingPeer(const std::string& runtime_folder, const std::string& own, const std::string& other)
        : folder_(scratch_path("peer_" + own))
    {
        const std::string go = scratch_path("go");
        const std::string open_script = "StartServerDDE('" + own + "', 'Sheet')\n" + "int f\nf = FileOpen('" + folder_
            + "/ready', LineMode!, WriteAccess!)\nFileClose(f)\n" + "do until FileExists('" + go + "')\nloop\n"
            + "long started\nint channel, executed\nstarted = CPU()\nchannel = OpenChannel('" + other + "', 'Sheet')\n"
            + "executed = ExecRemote('hello', channel)\n" + "f = FileOpen('" + folder_
            + "/answer', LineMode!, WriteAccess!)\n"
            + "FileWrite(f, String(channel) + ' ' + String(executed) + ' ' + String(CPU() - started))\nFileClose(f)";
        const ObjectSource app = application("Open(w_peer)");
        const ObjectSource window = window_source("w_peer", main_window, {}, {{"open", open_script}});
        std::filesystem::create_directories(folder_);
        write_file(folder_ + "/" + app.entry, app.text);
        write_file(folder_ + "/" + window.entry, window.text);
        const CommandResult started = run_command("KORVANE_DISPLAY=offscreen XDG_RUNTIME_DIR='" + runtime_folder + "' '"
            + build_path("bin/korvane") + "' run '" + folder_ + "' >'" + folder_ + ".log' 2>&1 & echo $!");
        pid_ = std::atoi(started.output.c_str());
    }
    ~CrossingPeer()
    {
        if (pid_ > 0)
            kill(pid_, SIGKILL);
    }

    bool is_ready() const { return std::filesystem::exists(folder_ + "/ready"); }
    // Whole once its line has ended.
    bool has_answered() const { return answer().find('\n') != std::string::npos; }
    std::string answer() const
    {
        const std::string path = folder_ + "/answer";
        return std::filesystem::exists(path) ? read_file(path) : std::string();
    }
    std::string log() const { return read_file(folder_ + ".log"); }

private:
    std::string folder_;
    pid_t pid_ = 0;
};

bool wait_until(const std::function<bool()>& condition)
{
    for (int tries = 0; tries < 200 && !condition(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return condition();
}

// Two processes that initiate to each other at the same instant each wait for the other: each answers
// the other's initiate while it waits, and neither runs into its time-out.
TEST(Dde, ProcessesThatInitiateToEachOtherAtOnceBothConnect)
{
    const std::string runtime_folder = private_runtime_folder();
    const CrossingPeer alpha(runtime_folder, "Alpha", "Beta");
    const CrossingPeer beta(runtime_folder, "Beta", "Alpha");
    ASSERT_TRUE(wait_until([&] { return alpha.is_ready() && beta.is_ready(); })) << alpha.log() << beta.log();
    write_file(scratch_path("go"), "");
    ASSERT_TRUE(wait_until([&] { return alpha.has_answered() && beta.has_answered(); })) << alpha.log() << beta.log();
    for (const CrossingPeer* peer : {&alpha, &beta}) {
        std::istringstream answer(peer->answer());
        int channel = 0;
        int executed = 0;
        long milliseconds = 0;
        answer >> channel >> executed >> milliseconds;
        EXPECT_GT(channel, 0) << peer->answer();
        EXPECT_EQ(executed, 1) << peer->answer();
        EXPECT_LT(milliseconds, 800) << peer->answer();
    }
}

// A listener in the socket folder that answers what it reads from whoever connects with the next of
// its replies, made from what it read; an empty reply writes nothing.
class FakePeer {
public:
    using Reply = std::function<std::string(std::string received)>;

    FakePeer(const std::string& folder, std::vector<Reply> replies)
        : replies_(std::move(replies))
    {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder + "/korvane-dde/" + std::to_string(getppid());
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        unlink(path.c_str());
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        server_ = std::thread([this] {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            for (const Reply& reply : replies_) {
                pollfd readable{connection, POLLIN, 0};
                char received[4096];
                const ssize_t got = poll(&readable, 1, 3000) > 0 ? read(connection, received, sizeof received) : 0;
                if (got <= 0)
                    break;
                contacted = true;
                const std::string answer = reply(std::string(received, static_cast<std::size_t>(got)));
                if (!answer.empty()) [[maybe_unused]]
                    const auto sent = write(connection, answer.data(), answer.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            close(connection);
        });
    }
    FakePeer(const std::string& folder, std::string reply)
        : FakePeer(folder, {[reply](std::string) { return reply; }})
    {
    }
    ~FakePeer()
    {
        shutdown(listener_, SHUT_RDWR);
        server_.join();
        close(listener_);
    }

    std::atomic<bool> contacted = false;

private:
    std::vector<Reply> replies_;
    int listener_ = -1;
    std::thread server_;
};

const std::string garbage("\xFF\xFF\xFF\x7Fgarbage");

TEST(Dde, GarbledOrSilentPeersAnswerNoInitiate)
{
    const std::string runtime_folder = private_runtime_folder();
    AppFixture app;
    app.start("Open(w_client)", {client_window(false)}, client_globals);
    ASSERT_TRUE(start_dde_bridge());
    for (const std::string& reply :
        {garbage, std::string("\x10\0\0\0\x4D\0", 6) + std::string(14, '\0'), std::string()}) {
        FakePeer peer(runtime_folder, reply);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(app.eval("OpenChannel('Calc', 'Sheet')"), "-1");
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(peer.contacted);
    }
}

// Answers an initiate as the server of whatever it asks for, from the peer's window 77.
std::string serve_initiate(std::string received)
{
    const auto frames = take_dde_frames(received);
    if (!frames || frames->empty())
        return {};
    const DdeFrame& initiate = frames->front();
    return encode_dde_frame({.kind = DdeFrameKind::initiate_ack,
               .to = initiate.from,
               .from = 77,
               .name = initiate.name,
               .second = initiate.second})
        + encode_dde_frame({.kind = DdeFrameKind::initiate_done, .to = initiate.from});
}

// A peer that takes the initiate and answers the request with garbage ends the exchange at once,
// long before the time-out.
TEST(Dde, AGarbledAnswerEndsTheExchange)
{
    const std::string runtime_folder = private_runtime_folder();
    AppFixture app;
    app.start("Open(w_client)", {client_window(false)}, client_globals);
    ASSERT_TRUE(start_dde_bridge());
    FakePeer peer(runtime_folder, {serve_initiate, [](std::string) { return garbage; }});
    app.run("channel = OpenChannel('Calc', 'Sheet')");
    ASSERT_EQ(app.eval("channel > 0"), "true");
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(app.eval("GetRemote('total', s, channel)", "string s"), "-2");
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(app.eval("ExecRemote('hello', channel)"), "-1");
}

// Data whose text has no terminating zero is read to the end of its block and no further.
TEST(Dde, TextIsReadToTheEndOfItsBlock)
{
    const std::string runtime_folder = private_runtime_folder();
    AppFixture app;
    app.start("Open(w_client)", {client_window(false)}, client_globals);
    ASSERT_TRUE(start_dde_bridge());
    const FakePeer::Reply answer_request = [](std::string received) {
        const auto frames = take_dde_frames(received);
        if (!frames || frames->empty() || frames->front().kind != DdeFrameKind::request)
            return std::string();
        const DdeFrame& request = frames->front();
        return encode_dde_frame({.kind = DdeFrameKind::data,
            .to = request.from,
            .from = 77,
            .name = request.name,
            .bytes = std::string("\x00\x10\x01\x00", 4) + "12.5"});
    };
    FakePeer peer(runtime_folder, {serve_initiate, answer_request});
    app.run("channel = OpenChannel('Calc', 'Sheet')");
    ASSERT_EQ(app.eval("channel > 0"), "true");
    EXPECT_EQ(
        app.eval("String(GetRemote('total', s, channel)) + ':' + s + ':' + String(Len(s))", "string s"), "1:12.5:4");
}

TEST(DdeBridge, KeepsOtherUsersOut)
{
    const std::string folder = scratch_path("open");
    std::filesystem::create_directories(folder + "/korvane-dde");
    chmod((folder + "/korvane-dde").c_str(), 0755);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_FALSE(dde_bridge_directory());
    EXPECT_FALSE(start_dde_bridge());

    chmod((folder + "/korvane-dde").c_str(), 0700);
    const auto made = dde_bridge_directory();
    ASSERT_TRUE(made);
    EXPECT_TRUE(is_private_directory(*made));
    std::filesystem::remove(*made);
    ASSERT_TRUE(dde_bridge_directory());
    struct stat status{};
    ASSERT_EQ(stat(made->c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A link in its place is refused, even to a private folder.
    std::filesystem::remove(*made);
    std::filesystem::create_directory_symlink(folder, *made);
    EXPECT_FALSE(is_private_directory(*made));

    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(is_same_user(pair[0]));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_FALSE(is_same_user(ends[0]));
    for (const int descriptor : {pair[0], pair[1], ends[0], ends[1]})
        close(descriptor);
}

// What a process of the given user meets when it offers this process an initiate that a window here
// serves.
enum class Contact { unreachable = 10, hung_up, answered, not_started };

Contact offer_initiate_as(AppFixture& app, uid_t user, const std::string& socket_path)
{
    const std::string initiate =
        encode_dde_frame({.kind = DdeFrameKind::initiate, .from = 40, .name = "Calc", .second = "Sheet"});
    const pid_t child = fork();
    if (child == 0) {
        if (user != geteuid() && (setgid(user) != 0 || setuid(user) != 0))
            _exit(static_cast<int>(Contact::not_started));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
        const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            _exit(static_cast<int>(Contact::unreachable));
        if (write(descriptor, initiate.data(), initiate.size()) != static_cast<ssize_t>(initiate.size()))
            _exit(static_cast<int>(Contact::hung_up));
        pollfd readable{descriptor, POLLIN, 0};
        char reply[64];
        const bool answered = poll(&readable, 1, 3000) > 0 && read(descriptor, reply, sizeof reply) > 0;
        _exit(static_cast<int>(answered ? Contact::answered : Contact::hung_up));
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        app.ui.settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? static_cast<Contact>(WEXITSTATUS(status)) : Contact::not_started;
}

// Another user's process cannot reach the socket; were the folders opened to it, the bridge would
// hang up on it unanswered, where a process of our own is answered.
TEST(DdeBridge, RefusesAnotherUsersProcess)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running a process as another user needs root";
    constexpr uid_t nobody = 65534;
    const std::string runtime_folder = private_runtime_folder();
    AppFixture app;
    app.start("Open(w_server)", {server_window()}, client_globals);
    ASSERT_TRUE(start_dde_bridge());
    const std::string folder = runtime_folder + "/korvane-dde";
    const std::string socket_path = folder + "/" + std::to_string(getpid());
    EXPECT_EQ(offer_initiate_as(app, nobody, socket_path), Contact::unreachable);

    const std::string sandbox = std::filesystem::path(scratch_path("")).parent_path();
    for (const std::string& each : {sandbox, runtime_folder, folder})
        chmod(each.c_str(), 0711);
    chmod(socket_path.c_str(), 0777);
    EXPECT_EQ(offer_initiate_as(app, nobody, socket_path), Contact::hung_up);
    for (const std::string& each : {sandbox, runtime_folder, folder})
        chmod(each.c_str(), 0700);
    EXPECT_EQ(offer_initiate_as(app, geteuid(), socket_path), Contact::answered);
}

} // namespace
} // namespace kv::test
