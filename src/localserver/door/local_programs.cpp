#include "localserver/door/local_programs.h"

#include "localserver/door/request_gate.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace grelo::server {
namespace {

using Clock = std::chrono::steady_clock;

/// What a number names in a folder of `/proc`, or -1 for another name.
int numberOf(const char* name) {
    int number = -1;
    const std::string_view text(name);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

/// A peer's side of a connection, as the system's table of sockets looks it up: its source is our peer.
struct PeerSide {
    int family = AF_UNSPEC;
    inet_diag_sockid id{};
};

bool isLoopback(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return (ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr) >> 24) == IN_LOOPBACKNET;
    }
    if (address.ss_family != AF_INET6) return false;
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    return IN6_IS_ADDR_LOOPBACK(&ip) || (IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == IN_LOOPBACKNET);
}

/// The port and address of one end, in the table's words; a v4 peer on a v6 socket is looked up as v4.
void put(const sockaddr_storage& address, __be16& port, __be32 (&ip)[4], int& family) {
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        port = v4.sin_port;
        ip[0] = v4.sin_addr.s_addr;
        family = AF_INET;
        return;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    port = v6.sin6_port;
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
        std::memcpy(&ip[0], &v6.sin6_addr.s6_addr[12], 4);
        family = AF_INET;
    } else {
        std::memcpy(ip, &v6.sin6_addr, sizeof ip);
        family = AF_INET6;
    }
}

std::optional<PeerSide> peerSideOf(const sockaddr_storage& local, const sockaddr_storage& peer) {
    if (!isLoopback(peer)) return std::nullopt;
    PeerSide ends;
    put(peer, ends.id.idiag_sport, ends.id.idiag_src, ends.family);
    put(local, ends.id.idiag_dport, ends.id.idiag_dst, ends.family);
    ends.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    ends.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    return ends;
}

std::optional<PeerSide> peerSideOf(int socket) {
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        return std::nullopt;
    }
    return peerSideOf(local, peer);
}

sockaddr_storage widened(const sockaddr_in6& address) {
    sockaddr_storage wide{};
    std::memcpy(&wide, &address, sizeof address);
    return wide;
}

/// One end of a connection, with a v4 address on a v6 socket as v4.
std::string endOf(const sockaddr_storage& address) {
    __be16 port = 0;
    __be32 ip[4] = {};
    int family = AF_UNSPEC;
    put(address, port, ip, family);
    std::string end(reinterpret_cast<const char*>(ip), family == AF_INET ? 4 : sizeof ip);
    end.append(reinterpret_cast<const char*>(&port), sizeof port);
    return end;
}

/// Both ends of a connected socket, the first end first; none unless it is connected.
std::optional<std::string> endsOf(int socket, bool localFirst) {
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    // The peer first: a socket whose peer is known has connected, and so has its own port. The other way round, one
    // that connects between the two looks connected from port 0.
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        (local.ss_family != AF_INET && local.ss_family != AF_INET6)) {
        return std::nullopt;
    }
    return localFirst ? endOf(local) + "|" + endOf(peer) : endOf(peer) + "|" + endOf(local);
}

/// Whether the other end has closed or ended its sending, so that what it asked no longer waits.
bool hungUp(int socket) {
    pollfd polled{.fd = socket, .events = POLLRDHUP};
    return poll(&polled, 1, 0) > 0 && (polled.revents & (POLLHUP | POLLERR | POLLRDHUP | POLLNVAL)) != 0;
}

/// The numbers this process's files may have.
std::size_t fileNumbers() {
    constexpr std::size_t kMost = 1 << 20;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return kMost;
    return std::min<std::size_t>(files.rlim_cur, kMost);
}

} // namespace

void OwnClients::opened(int socket) {
    const std::scoped_lock lock(mutex_);
    sockets_[socket].clear();
    count_ = sockets_.size();
}

void OwnClients::closed(int socket) {
    const std::scoped_lock lock(mutex_);
    sockets_.erase(socket);
    count_ = sockets_.size();
}

bool OwnClients::holdsPeerOf(int socket) {
    // A server without a game in its process asks the system nothing.
    if (count_ == 0) return false;
    const auto ends = endsOf(socket, false);
    if (!ends) return false;
    const std::scoped_lock lock(mutex_);
    bool holds = false;
    for (auto& [fd, known] : sockets_) {
        // A socket's ends do not change once connected; until then it has none, and is asked again.
        if (known.empty()) known = endsOf(fd, true).value_or("");
        // Still its ends now: a client may tell a socket closed only after it let go of them, and another program may
        // connect from the port meanwhile.
        holds = holds || (known == *ends && endsOf(fd, true) == known);
    }
    return holds;
}

LocalPrograms::LocalPrograms(Found found)
    : self_(getpid()),
      ownable_(fileNumbers()),
      owned_(std::make_unique<std::atomic<bool>[]>(ownable_)),
      generation_(std::make_unique<std::atomic<std::uint32_t>[]>(ownable_)),
      game_(std::make_unique<std::atomic<bool>[]>(ownable_)),
      asking_(std::make_unique<std::atomic<std::uint64_t>[]>(ownable_)),
      found_(std::move(found)),
      diag_(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {
    finder_ = std::thread([this] {
        nameThisThread("door-finder");
        find();
    });
}

LocalPrograms::~LocalPrograms() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    finder_.join();
    if (diag_ >= 0) close(diag_);
}

std::optional<LocalPrograms::Identity> LocalPrograms::identityOf(int pid) {
    // "pid (name) state parent group ...": the name may hold spaces and brackets, so the fields are read past its
    // last bracket.
    std::array<char, 512> stat{};
    std::size_t length = 0;
    if (const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const ssize_t got = ::read(fd, stat.data(), stat.size() - 1);
        length = got > 0 ? static_cast<std::size_t>(got) : 0;
        close(fd);
    }
    const std::string_view fields(stat.data(), length);
    const auto named = fields.rfind(')');
    Identity identity;
    char state = 0;
    int parent = 0;
    if (named == std::string_view::npos ||
        std::sscanf(stat.data() + named + 1,
                    " %c %d %d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &state, &parent,
                    &identity.group, &identity.start) != 4 ||
        identity.group <= 0) {
        return std::nullopt;
    }
    return identity;
}

std::optional<std::string> LocalPrograms::imageOf(int pid) {
    struct stat image {};
    if (::stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &image) != 0) return std::nullopt;
    return std::to_string(image.st_dev) + ":" + std::to_string(image.st_ino);
}

std::string LocalPrograms::nameOf(int pid) {
    const auto identity = identityOf(pid);
    const auto image = identity ? imageOf(pid) : std::nullopt;
    if (!image) return std::string(kNamed) + std::to_string(pid);
    return std::string(kNamed) + std::to_string(identity->group) + " " + *image;
}

void LocalPrograms::own(int socket, bool owned) {
    if (socket < 0 || static_cast<std::size_t>(socket) >= ownable_) return;
    owned_[socket] = owned;
    if (!owned) {
        ++generation_[socket];
        game_[socket] = false;
        asking_[socket] = 0;
    }
}

void LocalPrograms::settled(int socket) {
    if (socket >= 0 && static_cast<std::size_t>(socket) < ownable_) asking_[socket] = 0;
}

bool LocalPrograms::stillAsked(const Asked& asked) const {
    return asked.socket < 0 || static_cast<std::size_t>(asked.socket) >= ownable_ ||
           asking_[asked.socket] == asked.ticket + 1;
}

void LocalPrograms::admitted(int socket) {
    if (socket >= 0 && static_cast<std::size_t>(socket) < ownable_) game_[socket] = ownClients_->holdsPeerOf(socket);
}

std::optional<std::string> LocalPrograms::gameOf(int socket) const {
    if (socket < 0 || static_cast<std::size_t>(socket) >= ownable_ || !game_[socket]) return std::nullopt;
    return std::string(kGame);
}

std::vector<std::optional<std::uint64_t>> LocalPrograms::peersOf(const std::vector<Asked>& asked) {
    std::vector<std::optional<std::uint64_t>> peers(asked.size());
    if (diag_ < 0) return peers;
    // The lookups of all that was asked go to the system together, a few dozen in one message, each answered by its
    // own; rather than a call and an answer for each, or one listing, which walks the system's whole table, the
    // sockets that wait out their close among them. What fits in what the system holds for us is sent at once.
    struct Request {
        nlmsghdr header;
        inet_diag_req_v2 request;
    };
    std::vector<Request> requests;
    std::vector<std::size_t> of;
    static thread_local std::vector<char> answer(64 * 1024);
    for (std::size_t next = 0; next < asked.size();) {
        requests.clear();
        of.clear();
        const std::uint32_t first = sequence_ + 1;
        for (; next < asked.size() && requests.size() < kAskedAtOnce; ++next) {
            const auto ends = asked[next].ends
                                  ? peerSideOf(widened(asked[next].ends->local), widened(asked[next].ends->peer))
                                  : peerSideOf(asked[next].socket);
            if (!ends) continue;
            Request& one = requests.emplace_back();
            one.header = {.nlmsg_len = sizeof(Request),
                          .nlmsg_type = SOCK_DIAG_BY_FAMILY,
                          .nlmsg_flags = NLM_F_REQUEST,
                          .nlmsg_seq = ++sequence_};
            one.request = {.sdiag_family = static_cast<std::uint8_t>(ends->family),
                           .sdiag_protocol = IPPROTO_TCP,
                           .idiag_states = ~0U,
                           .id = ends->id};
            of.push_back(next);
        }
        if (requests.empty()) continue;
        ++queries_;
        sockaddr_nl kernel{.nl_family = AF_NETLINK};
        if (sendto(diag_, requests.data(), requests.size() * sizeof(Request), 0, reinterpret_cast<sockaddr*>(&kernel),
                   sizeof kernel) < 0) {
            continue;
        }
        // The system answers within the call, each its answer or its error; what is not there at once is never
        // waited for, nor an older answer taken.
        for (std::size_t answered = 0; answered < requests.size();) {
            const ssize_t got = recv(diag_, answer.data(), answer.size(), MSG_DONTWAIT);
            if (got <= 0) break;
            const auto length = static_cast<std::size_t>(got);
            for (std::size_t at = 0; at + sizeof(nlmsghdr) <= length;) {
                nlmsghdr header{};
                std::memcpy(&header, answer.data() + at, sizeof header);
                if (header.nlmsg_len < sizeof header || at + header.nlmsg_len > length) break;
                const std::uint32_t which = header.nlmsg_seq - first;
                if (which < requests.size()) {
                    ++answered;
                    if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                        header.nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                        inet_diag_msg found{};
                        std::memcpy(&found, answer.data() + at + NLMSG_LENGTH(0), sizeof found);
                        if (found.idiag_inode != 0) peers[of[which]] = found.idiag_inode;
                    }
                }
                at += NLMSG_ALIGN(header.nlmsg_len);
            }
        }
    }
    return peers;
}

void LocalPrograms::ask(int socket, std::uint64_t ticket, const std::optional<Ends>& ends) {
    // The peer is looked up on the finder's thread, so that the asker, the gate's watcher, spends a lock on it and no
    // call to the system; a socket closed and taken again meanwhile is another's, which its ticket tells.
    if (socket >= 0 && static_cast<std::size_t>(socket) < ownable_) asking_[socket] = ticket + 1;
    {
        const std::scoped_lock lock(mutex_);
        asked_.push_back({socket, ticket, ends});
        askedSince_ = true;
    }
    wake_.notify_one();
}

std::optional<LocalPrograms::Files> LocalPrograms::socketsOf(int pid, const Files* last,
                                                             const Holdings& holdings) const {
    if (pid == self_) return ownSockets();
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    const int opened = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return std::nullopt;
    DIR* files = fdopendir(opened);
    if (files == nullptr) {
        close(opened);
        return std::nullopt;
    }
    // Counted before any is looked at, so that a crowd costs the reading of its folder only.
    std::vector<int> numbers;
    while (const dirent* entry = readdir(files)) {
        const int fd = numberOf(entry->d_name);
        if (fd < 0) continue;
        if (numbers.size() == kCrowdOfFiles) {
            closedir(files);
            return std::nullopt;
        }
        numbers.push_back(fd);
    }
    files_ += numbers.size();
    // A number that held the peer of a connection the gate still holds holds it still while the gate's end has not
    // heard it hang up: a socket closed under that number would have ended the connection. Most of a flood's are
    // such, while their commands wait.
    std::unordered_map<int, std::uint64_t> kept;
    if (last != nullptr) {
        std::vector<std::pair<int, std::uint64_t>> maybe;
        std::vector<pollfd> ours;
        std::vector<std::uint32_t> generations;
        for (std::size_t i = 0; i < last->numbers.size(); ++i) {
            const auto holding = holdings.find(last->sockets[i]);
            if (holding == holdings.end()) continue;
            const int socket = holding->second.socket;
            if (!owned_[socket] || generation_[socket] != holding->second.generation) continue;
            maybe.emplace_back(last->numbers[i], last->sockets[i]);
            ours.push_back({.fd = socket, .events = POLLRDHUP});
            generations.push_back(holding->second.generation);
        }
        if (!ours.empty() && poll(ours.data(), ours.size(), 0) >= 0) {
            for (std::size_t i = 0; i < ours.size(); ++i) {
                const bool gone = (ours[i].revents & (POLLHUP | POLLERR | POLLRDHUP | POLLNVAL)) != 0;
                // Asked again after the poll, so that a number the gate let go of meanwhile is not taken for it.
                if (!gone && owned_[ours[i].fd] && generation_[ours[i].fd] == generations[i]) {
                    kept.emplace(maybe[i].first, maybe[i].second);
                }
            }
        }
    }
    constexpr std::string_view kSocket = "socket:[";
    Files held{.count = numbers.size()};
    std::array<char, 16> name{};
    for (const int fd : numbers) {
        if (const auto still = kept.find(fd); still != kept.end()) {
            held.sockets.push_back(still->second);
            held.numbers.push_back(fd);
            continue;
        }
        ++links_;
        std::array<char, 64> link{};
        *std::to_chars(name.data(), name.data() + name.size() - 1, fd).ptr = 0;
        const ssize_t length = readlinkat(dirfd(files), name.data(), link.data(), link.size() - 1);
        const std::string_view target(link.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
        if (!target.starts_with(kSocket)) continue;
        std::uint64_t inode = 0;
        std::from_chars(target.data() + kSocket.size(), target.data() + target.size(), inode);
        held.sockets.push_back(inode);
        held.numbers.push_back(fd);
    }
    closedir(files);
    return held;
}

std::optional<LocalPrograms::Files> LocalPrograms::ownSockets() const {
    // Its numbers not the gate's are asked of the system at once, rather than read from `/proc`, whose folder of
    // files lists the gate's thousands too, a microsecond each; the table's size bounds the numbers in use.
    std::size_t numbers = ownable_;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        std::array<char, 256> line{};
        while (std::fgets(line.data(), line.size(), status) != nullptr) {
            if (std::sscanf(line.data(), "FDSize: %zu", &numbers) == 1) break;
        }
        std::fclose(status);
    }
    std::vector<pollfd> asked;
    for (std::size_t fd = 0; fd < std::min(numbers, ownable_); ++fd) {
        if (!owned_[fd]) asked.push_back({.fd = static_cast<int>(fd)});
    }
    ownNumbers_ = asked.size();
    if (poll(asked.data(), asked.size(), 0) < 0) return std::nullopt;
    Files held;
    for (const pollfd& file : asked) {
        struct stat about {};
        if ((file.revents & POLLNVAL) != 0) continue;
        ++files_;
        if (fstat(file.fd, &about) != 0) continue;
        if (++held.count > kCrowdOfFiles) return std::nullopt;
        if (S_ISSOCK(about.st_mode)) held.sockets.push_back(about.st_ino);
    }
    return held;
}

void LocalPrograms::find() {
    // A process that held a socket asked of, with all the sockets it held when last looked through, and its name then:
    // a fork that leaves its parent's job does so before it connects.
    struct Heard {
        std::string name;
        std::vector<std::uint64_t> sockets;
        std::vector<int> numbers;
        Clock::time_point held;
        /// When it started, and the file it ran then: a process's image is read once, its number taken again by
        /// another process is told by its start.
        unsigned long long start = 0;
        std::string image;
    };
    std::unordered_map<int, Heard> heard;
    std::unordered_map<std::uint64_t, int> holderOf;
    // A peer still to be found, with how many looks around had begun once no process heard of held it.
    struct Wanted {
        Asked asked;
        std::optional<std::uint64_t> around;
    };
    std::unordered_map<std::uint64_t, Wanted> wanted;
    // Peers asked of that the processes heard of have not been looked through for yet.
    std::vector<std::uint64_t> fresh;
    // What is left of the look around under way, the newest process last.
    std::vector<int> around;
    std::uint64_t looksBegun = 0;
    Clock::time_point lookEnded{};
    std::vector<Program> found;
    std::vector<Asked> asked;
    const auto tell = [&] {
        if (found.empty()) return;
        found_(found);
        found.clear();
    };
    Holdings holdings;
    std::size_t holdingsSwept = 0;
    // The server's own process is heard of from the start: a game with its server in one process asks from there.
    heard[self_].held = Clock::time_point::max();
    const auto takeAsked = [&] {
        {
            const std::scoped_lock lock(mutex_);
            asked.swap(asked_);
            askedSince_ = false;
        }
        const auto now = Clock::now();
        std::erase_if(asked, [&](const Asked& one) { return !stillAsked(one); });
        const auto peers = peersOf(asked);
        // What the gate let go of since is no connection's any more.
        if (holdings.size() > 2 * holdingsSwept + 64) {
            std::erase_if(holdings, [&](const auto& one) {
                return !owned_[one.second.socket] || generation_[one.second.socket] != one.second.generation;
            });
            holdingsSwept = holdings.size();
        }
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const Asked& one = asked[i];
            const auto& peer = peers[i];
            if (!peer) continue;
            if (one.socket >= 0 && static_cast<std::size_t>(one.socket) < ownable_) {
                holdings[*peer] = {.socket = one.socket, .generation = generation_[one.socket]};
            }
            if (const auto holder = holderOf.find(*peer); holder != holderOf.end()) {
                Heard& of = heard[holder->second];
                found.push_back({.socket = one.socket, .ticket = one.ticket, .name = of.name});
                of.held = std::max(of.held, now);
                continue;
            }
            if (wanted.insert_or_assign(*peer, Wanted{.asked = one}).second) fresh.push_back(*peer);
        }
        asked.clear();
        tell();
    };
    // Notes what a process holds now, and takes from those wanted the ones it holds.
    const auto lookThrough = [&](int pid) {
        ++processes_;
        const auto known = heard.find(pid);
        std::optional<Files> last;
        if (known != heard.end()) last = Files{.sockets = known->second.sockets, .numbers = known->second.numbers};
        auto files = socketsOf(pid, last ? &*last : nullptr, holdings);
        if (known != heard.end()) {
            for (const std::uint64_t inode : known->second.sockets) {
                if (const auto holder = holderOf.find(inode); holder != holderOf.end() && holder->second == pid) {
                    holderOf.erase(holder);
                }
            }
            known->second.sockets.clear();
            known->second.numbers.clear();
            if (!files && pid != self_) heard.erase(known);
        }
        if (!files) return;
        std::string name;
        unsigned long long start = 0;
        std::string image;
        // Its job may have changed since, but not its image while its start is the same.
        const auto named = [&] {
            const auto identity = identityOf(pid);
            if (identity && known != heard.end() && known->second.start == identity->start &&
                !known->second.image.empty()) {
                image = known->second.image;
            } else if (identity) {
                image = imageOf(pid).value_or("");
            }
            if (!identity || image.empty()) return std::string(kNamed) + std::to_string(pid);
            start = identity->start;
            return std::string(kNamed) + std::to_string(identity->group) + " " + image;
        };
        for (const std::uint64_t inode : files->sockets) {
            const auto peer = wanted.find(inode);
            if (peer == wanted.end()) continue;
            if (name.empty()) name = named();
            found.push_back({.socket = peer->second.asked.socket, .ticket = peer->second.asked.ticket, .name = name});
            wanted.erase(peer);
        }
        if (name.empty() && known == heard.end()) return;
        Heard& of = heard[pid];
        if (!name.empty()) {
            of.name = std::move(name);
            of.start = start;
            of.image = std::move(image);
            of.held = std::max(of.held, Clock::now());
        } else if (of.name.empty()) {
            of.name = named();
            of.start = start;
            of.image = std::move(image);
        }
        for (const std::uint64_t inode : files->sockets) holderOf[inode] = pid;
        of.sockets = std::move(files->sockets);
        of.numbers = std::move(files->numbers);
    };
    std::vector<int> byHeld;
    // When the processes of more than a game's few sockets may be looked through again, and whether some asked of wait
    // for that.
    Clock::time_point largeDue{};
    bool deferred = false;
    // Those asked of in the middle of a pass are looked for at once among the processes far smaller than the one just
    // looked through, which the pass has left behind: otherwise a game's ask, its few files looked through first,
    // would wait for the rest of a pass through a flood's thousands. What that costs is bounded by the process just
    // looked through, so a pass costs at most twice its files.
    const auto lookAgainBefore = [&](std::size_t at, std::size_t size) {
        std::size_t spent = 0;
        for (std::size_t i = 0; i < at; ++i) {
            const auto known = heard.find(byHeld[i]);
            if (known == heard.end()) continue;
            // The server's own process comes first whatever it holds; the rest are by what they held. Its look costs
            // what it asks of the system.
            const std::size_t smaller = byHeld[i] == self_ ? ownNumbers_ : known->second.sockets.size();
            if (kFarSmaller * smaller > size) continue;
            if (spent + smaller > size) break;
            spent += smaller + 1;
            lookThrough(byHeld[i]);
        }
        tell();
    };
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            const auto someAsked = [&] { return stopping_ || !asked_.empty(); };
            const bool looking =
                std::ranges::any_of(wanted, [](const auto& peer) { return peer.second.around.has_value(); });
            const bool forLarge = deferred && Clock::now() < largeDue;
            if (!fresh.empty() && !forLarge) {
            } else if (looking && !around.empty()) {
            } else {
                auto until = Clock::time_point::max();
                if (forLarge) until = largeDue;
                if (looking) until = std::min(until, lookEnded + kLookAround);
                if (until == Clock::time_point::max()) {
                    wake_.wait(lock, someAsked);
                } else {
                    wake_.wait_until(lock, until, someAsked);
                }
            }
            if (stopping_) return;
        }
        takeAsked();
        // A request taken meanwhile, or whose client has gone, is looked for no more: most of a flood's are, before
        // their turn here comes.
        std::erase_if(wanted, [&](const auto& peer) { return !stillAsked(peer.second.asked); });
        // Those asked of since are looked for among the processes heard of, the server's own first and then those of
        // fewest files, each looked through once for all of them: a game's costs a look at a few, however many a flood
        // holds. Those asked meanwhile are answered from what was seen.
        if (!fresh.empty()) {
            std::vector<std::uint64_t> looking;
            looking.swap(fresh);
            byHeld.clear();
            for (const auto& [pid, of] : heard) byHeld.push_back(pid);
            std::ranges::sort(byHeld, [&](int one, int other) {
                return std::pair(one != self_, heard[one].sockets.size()) <
                       std::pair(other != self_, heard[other].sockets.size());
            });
            const auto stillWanted = [&] {
                return std::ranges::any_of(looking, [&](std::uint64_t peer) {
                    const auto left = wanted.find(peer);
                    return left != wanted.end() && stillAsked(left->second.asked);
                });
            };
            const auto now = Clock::now();
            Clock::duration onLarge{};
            std::size_t few = 0;
            deferred = false;
            for (std::size_t at = 0; at < byHeld.size(); ++at) {
                if (!stillWanted()) break;
                const int pid = byHeld[at];
                const auto known = heard.find(pid);
                if (known == heard.end()) continue;
                // Forgotten once it has held nothing asked of for a while; the server's own process never is.
                if (pid != self_ && now - known->second.held > kForgotten) {
                    for (const std::uint64_t inode : known->second.sockets) holderOf.erase(inode);
                    heard.erase(known);
                    continue;
                }
                const std::size_t size = known->second.sockets.size();
                // Past a game's few sockets, those of fewest first, the rest are a flood's, one process of many or
                // many of a few: looked through as often as their last look took at most, so that telling their
                // thousands takes half a core at most and never the door's, however many asks they bring. So is the
                // server's own process beside the thousands its gate holds, each of whose numbers its look asks of
                // the system: its game tells its own sockets, which no look is needed for.
                const bool large =
                    pid == self_ ? ownNumbers_ > kCrowdOfFiles / 4 : size > kFewSockets || few + size + 1 > kFewOfAPass;
                if (!large && pid != self_) few += size + 1;
                if (large && Clock::now() < largeDue) {
                    deferred = true;
                    if (pid == self_) continue;
                    break;
                }
                const auto began = Clock::now();
                lookThrough(pid);
                if (large) onLarge += Clock::now() - began;
                tell();
                if (!askedSince_) continue;
                const std::size_t before = fresh.size();
                takeAsked();
                if (fresh.size() > before) lookAgainBefore(at, size);
            }
            if (onLarge > Clock::duration::zero()) {
                largeDue = Clock::now() + std::max<Clock::duration>(kLookAround, onLarge);
            }
            for (const std::uint64_t peer : looking) {
                const auto left = wanted.find(peer);
                if (left == wanted.end() || left->second.around) continue;
                // Left for the next look through the large ones, or else for one around the machine, unless its
                // client has gone meanwhile, as a flood's that come and go mostly have by then: no process holds it.
                if (deferred) {
                    fresh.push_back(peer);
                } else if (hungUp(left->second.asked.socket)) {
                    wanted.erase(left);
                } else {
                    left->second.around = looksBegun;
                }
            }
        }
        // What none of them holds is looked for around the machine, the newest processes first: a fork or a program
        // just started is among them. A few at a time, so that every ask meanwhile is answered from those heard of.
        if (!std::ranges::any_of(wanted, [](const auto& peer) { return peer.second.around.has_value(); })) {
            // A look left half done would list only the processes of its beginning: a program started since is
            // looked for by a look of its own, the newest first.
            around.clear();
            continue;
        }
        if (around.empty()) {
            if (Clock::now() < lookEnded + kLookAround) continue;
            if (DIR* processes = opendir("/proc")) {
                while (const dirent* entry = readdir(processes)) {
                    if (const int pid = numberOf(entry->d_name); pid > 0) around.push_back(pid);
                }
                closedir(processes);
            }
            std::ranges::sort(around);
            ++looksBegun;
        }
        for (std::size_t looked = 0; looked < kAroundAtOnce && !around.empty() && !askedSince_;) {
            const int pid = around.back();
            around.pop_back();
            if (heard.contains(pid)) continue;
            ++looked;
            ++around_;
            lookThrough(pid);
        }
        tell();
        if (!around.empty()) continue;
        // Only those that none held before this look began are settled by it: what is left of them is a crowd's,
        // or gone.
        std::erase_if(wanted, [&](const auto& peer) { return peer.second.around && *peer.second.around < looksBegun; });
        lookEnded = Clock::now();
    }
}

} // namespace grelo::server
