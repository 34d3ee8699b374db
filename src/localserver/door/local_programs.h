#pragma once

#include <netinet/in.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace grelo::server {

/// The connections a game in this process opens, as its HTTP client tells them: from when each socket is made, before
/// it connects, until just before it is closed. The finder would find them in this process too, but only after the
/// lookups a flood of other programs keeps it busy with, and meanwhile the game's newcomer waits among its address's
/// crowd; told here, the gate names such a connection the game's as it admits it. Only this process can tell it, and
/// a connection is the game's only while both its ends are those of a socket told and not yet closed, so that another
/// program that takes a port the game used is never taken for the game.
class OwnClients {
public:
    /// Any thread.
    void opened(int socket);
    void closed(int socket);
    /// Whether the other end of `socket`, a connection accepted here, is one of the game's sockets.
    bool holdsPeerOf(int socket);

private:
    std::mutex mutex_;
    /// Each socket told, by its ends once it has connected: its own and its peer's.
    std::unordered_map<int, std::string> sockets_;
    std::atomic<std::size_t> count_ = 0;
};

/// Which program on this machine a loopback connection comes from. Every local program has one address, so without
/// it the requests that carry no player's name are one client, and a newcomer's first requests wait behind every
/// whole command another program keeps sending. The system knows: the peer's socket is a file of its owner's.
///
/// What telling costs is bounded by what is asked, not by the machine: the peers of all that was asked meanwhile are
/// looked up in the system's table (`sock_diag`) together, `kAskedAtOnce` in one message, and then among the
/// sockets of the processes that held one asked of before (each such process looked through once for all that were
/// asked meanwhile, those of fewest files first, and of its files only those that may have changed: one that held the
/// peer of a connection the gate still holds, not hung up, holds it still), and only what none of them holds is looked
/// for around the machine, newest processes first and a few at a time, between which every new ask is answered again
/// from those heard of. A process that has gone or held nothing asked of for a while is forgotten. A process's image is
/// read once, while its start says it is the process it was (its number may be another's since); a process that runs
/// another file once heard of stays the program it was, which gains it nothing.
///
/// Only a program of a few files is told apart (`kCrowdOfFiles`): looking through one costs a look at each of its
/// files, and one that holds thousands is itself a crowd, which stays its address. The server's own process counts
/// without the connections its gate holds and the files its downloads send (`own`), so that a game and its server
/// in one process stay one program of a few files beside any flood. Nothing a request sends can make it another's.
///
/// A program is what its forks share (`nameOf`): its job, the process group a shell or a launcher starts it in, and
/// its image, the file it runs. A fork inherits both and leaves them only by a call of its own (a group of its own,
/// or the exec of another file), so a program that forks hundreds of processes is one line, not hundreds that each
/// start level; two programs of other images, or of one image started as jobs of their own, are two. A process
/// that means to split itself still can: what it gains is a place among the nameless, never a player's (all that
/// cost nothing share one place beside the players, `Admission::shareOf`).
///
/// The game in this process need not be found: its HTTP client tells its own sockets (`OwnClients`), and a connection
/// from one of them is the game's when admitted (`admitted`, `kGame`): no other program can tell them, so the game
/// is one client that nothing can multiply, a share of its own beside the nameless.
class LocalPrograms {
public:
    /// A program past this many files is not looked through.
    static constexpr std::size_t kCrowdOfFiles = 1024;
    /// A look around the machine for what no process heard of holds begins at most this long after the last ended,
    /// and looks through this many processes before the finder answers what was asked meanwhile.
    static constexpr std::chrono::milliseconds kLookAround{10};
    static constexpr std::size_t kAroundAtOnce = 64;
    /// Asks that come while a pass looks through a process are looked for again among those this many times smaller.
    static constexpr std::size_t kFarSmaller = 4;
    /// A process of more sockets than a game's few connections is looked through again at most as often as the last
    /// look through such ones took, and 10 ms at least after it: a flood's, whose thousands of clients come and go.
    static constexpr std::size_t kFewSockets = 16;
    /// So are the processes of a pass past this many sockets, those of fewest first: a flood's many of a few each.
    static constexpr std::size_t kFewOfAPass = 4 * kFewSockets;
    /// The peers looked up in one message to the system: their answers fit in what it holds for the finder.
    static constexpr std::size_t kAskedAtOnce = 64;
    /// A process heard of that has held nothing asked of for this long is forgotten.
    static constexpr std::chrono::seconds kForgotten{20};

    /// A connection whose program was found.
    struct Program {
        int socket = -1;
        /// What the asker gave, so that a socket's number taken again since is not taken for it.
        std::uint64_t ticket = 0;
        std::string name;
    };
    /// Told on the finder's thread.
    using Found = std::function<void(const std::vector<Program>&)>;

    explicit LocalPrograms(Found found);
    ~LocalPrograms();
    LocalPrograms(const LocalPrograms&) = delete;
    LocalPrograms& operator=(const LocalPrograms&) = delete;

    /// A connection's two ends as the system told them when it was accepted, a v4 address as `sockaddr_in`.
    struct Ends {
        sockaddr_in6 local{};
        sockaddr_in6 peer{};
    };
    /// Asks which program holds the other end of `socket`; `Found` is told, with `ticket`, if one of a few files
    /// does. Nothing for a connection from another machine. Its `ends`, where told, spare asking the system for them
    /// again. Any thread.
    void ask(int socket, std::uint64_t ticket, const std::optional<Ends>& ends = std::nullopt);
    /// What was asked of `socket` no longer matters: its request was taken by a worker, or its connection let go. The
    /// finder spends nothing more on it, so that telling costs what still waits. Any thread.
    void settled(int socket);
    /// The gate's own connections and the files they send, which the server's process counts without. Any thread.
    void own(int socket, bool owned);
    /// The game's sockets in this process, which its HTTP client tells.
    const std::shared_ptr<OwnClients>& ownClients() const { return ownClients_; }
    /// A connection the gate admits: whether it comes from the game in this process. Any thread.
    void admitted(int socket);
    /// `kGame` if `socket`, admitted and not yet let go of, comes from the game in this process.
    std::optional<std::string> gameOf(int socket) const;
    /// The client that the game in this process is.
    static constexpr std::string_view kGame = "the game in this process";

    /// What telling has cost so far: the processes looked through, those of them looked through around the machine
    /// (none heard of), the files looked at in them and those of them whose link was read, and the messages sent to
    /// the system's table of sockets.
    struct Work {
        std::size_t processes = 0;
        std::size_t around = 0;
        std::size_t files = 0;
        std::size_t links = 0;
        std::size_t queries = 0;
    };
    Work work() const { return {processes_, around_, files_, links_, queries_}; }

    /// The name a program is known by as a client: this, its job's number and its image's; a process whose image
    /// cannot be told is named by its own id.
    static constexpr std::string_view kNamed = "program ";
    static std::string nameOf(int pid);

private:
    /// A process's job, and when it started.
    struct Identity {
        int group = 0;
        unsigned long long start = 0;
    };
    static std::optional<Identity> identityOf(int pid);
    /// The file a process runs, as its device and inode.
    static std::optional<std::string> imageOf(int pid);

private:
    struct Asked {
        int socket = -1;
        std::uint64_t ticket = 0;
        std::optional<Ends> ends;
    };
    /// The system's names (inodes) of the peers' ends of loopback TCP connections, in the order asked; none for
    /// another machine's, or one the system no longer knows. On the finder's thread.
    std::vector<std::optional<std::uint64_t>> peersOf(const std::vector<Asked>& asked);
    struct Files {
        std::size_t count = 0;
        std::vector<std::uint64_t> sockets;
        /// The file number of each socket.
        std::vector<int> numbers;
    };
    /// A connection the gate holds, as the finder saw it asked: its socket here and what its number was then.
    struct Holding {
        int socket = -1;
        std::uint32_t generation = 0;
    };
    /// Of a peer's socket asked of, the connection it is the other end of.
    using Holdings = std::unordered_map<std::uint64_t, Holding>;
    /// The files a process holds and its sockets among them, or none if it holds more than `kCrowdOfFiles`, or
    /// cannot be looked at. A file that held a socket `last` time and is the peer of a connection the gate still
    /// holds, not hung up, is taken as it was without reading its link.
    std::optional<Files> socketsOf(int pid, const Files* last, const Holdings& holdings) const;
    /// The same of the server's own process, without the gate's connections.
    std::optional<Files> ownSockets() const;
    void find();

    const int self_;
    const std::size_t ownable_;
    std::unique_ptr<std::atomic<bool>[]> owned_;
    /// Of each number, how often a file of the gate's under it was let go.
    std::unique_ptr<std::atomic<std::uint32_t>[]> generation_;
    std::unique_ptr<std::atomic<bool>[]> game_;
    /// Of each socket, the ticket asked of it and not yet settled, and one more; 0 for none.
    std::unique_ptr<std::atomic<std::uint64_t>[]> asking_;
    bool stillAsked(const Asked& asked) const;
    std::shared_ptr<OwnClients> ownClients_ = std::make_shared<OwnClients>();
    Found found_;
    int diag_ = -1;
    std::uint32_t sequence_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    /// Connections asked of since the finder last took them.
    std::vector<Asked> asked_;
    /// Some were asked since the finder last took them, which it heeds between any two processes it looks through.
    std::atomic<bool> askedSince_ = false;
    bool stopping_ = false;
    std::atomic<std::size_t> processes_ = 0;
    std::atomic<std::size_t> around_ = 0;
    mutable std::atomic<std::size_t> files_ = 0;
    mutable std::atomic<std::size_t> links_ = 0;
    /// The numbers the last look through the server's own process asked of.
    mutable std::size_t ownNumbers_ = 0;
    std::atomic<std::size_t> queries_ = 0;
    std::thread finder_;
};

} // namespace grelo::server
