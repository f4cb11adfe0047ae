// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/emulator/DeviceEmulator.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/DataFolder.h"

namespace brumo {

using Clock = std::chrono::steady_clock;

// Plays the device's end of a pseudo-terminal, with one thread running Loop after Start has opened
// the line, registered it and set the counter's origin. Bytes read go through OnBytes, which cuts
// them into commands, to OnCommand, which answers them; a STAR also lets Arm queue timed replies
// in pending_, which Loop writes when they fall due. A script, when there is one, supplies the
// replies instead of Arm. Other threads hand work in through outbox_ under mutex_ or through
// atomic flags, then write a byte to the wake pipe. Stop joins the thread before it closes the
// descriptors.
DeviceEmulator::DeviceEmulator(EmulatorOptions options)
    : options_(std::move(options)), rng_(options_.seed) {}

DeviceEmulator::~DeviceEmulator() {
    Stop();
}

// Each failing step goes through Stop, which closes whatever is open so far. Since Stop sets stop_
// and nothing resets it, an object serves for one run only.
int DeviceEmulator::Start() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return errno;
    char name[128] = {};
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        int err = errno;
        Stop();
        return err;
    }
    slavePath_ = name;
    // Holding the slave open keeps the line up between the station's opens.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        // Saved before Stop, whose own system calls may change errno.
        int err = errno;
        Stop();
        return err;
    }
    // Raw mode keeps the terminal from echoing the device's replies back to it as if they were
    // commands, and from translating the CR and LF that end each line.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Both ends are non-blocking: a writer never waits on a full pipe, whose unread bytes wake
    // Loop anyway, and Loop can read until nothing is left.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        int err = errno;
        Stop();
        return err;
    }
    if (int err = Register(); err != 0) {
        Stop();
        return err;
    }
    // Set before the thread exists, because Loop reads it without a lock. The counter shows
    // counterStart at this moment.
    t0_ = Clock::now();
    thread_ = std::thread(&DeviceEmulator::Loop, this);
    return 0;
}

// May run more than once, as after a failed Start and again from the destructor: the descriptors
// are -1 and linkPath_ is empty by then.
void DeviceEmulator::Stop() {
    stop_ = true;
    if (wake_[1] >= 0) {
        [[maybe_unused]] ssize_t n = ::write(wake_[1], "x", 1);
    }
    // Loop uses the descriptors and may call Unregister itself on a hangup, so both steps below
    // have to wait for its end.
    if (thread_.joinable()) thread_.join();
    Unregister();
    for (int* fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

int DeviceEmulator::Register() {
    // linkPath_ stays empty here, which later tells Unregister that there is nothing to remove.
    if (options_.com <= 0) return 0;
    std::string folder =
        options_.portsFolder.empty() ? DataFolder::PortsPath() : options_.portsFolder;
    if (int err = DataFolder::MakeSure(folder); err != 0) return err;
    if (folder.back() != '/') folder += '/';
    linkPath_ = folder + "COM" + std::to_string(options_.com);
    // Held locked for as long as this emulator runs: the catalog takes a
    // registration whose lock nobody holds for one left by a dead emulator.
    const std::string lock = linkPath_ + ".lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The lock belongs to this opening of the file, so a second emulator with the same number is
    // refused even inside the same process. LOCK_NB makes that an immediate EBUSY instead of a
    // wait.
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int err = lockFd_ < 0 ? errno : EBUSY;  // another live emulator has this number
        if (lockFd_ >= 0) ::close(lockFd_);
        lockFd_ = -1;
        // Start now calls Stop; with the path still set, Unregister would delete the link, name
        // and lock files of the emulator that holds the number.
        linkPath_.clear();
        return err;
    }
    ::unlink(linkPath_.c_str());
    // symlink fails when the name exists, so a leftover link is removed first. Holding the lock is
    // what permits that.
    if (::symlink(slavePath_.c_str(), linkPath_.c_str()) != 0) {
        int err = errno;
        ::unlink(lock.c_str());
        ::close(lockFd_);
        lockFd_ = -1;
        linkPath_.clear();
        return err;
    }
    std::ofstream(linkPath_ + ".name") << options_.name << "\n";
    return 0;
}

// The files go before the lock is released. The other way round, a new emulator could take the
// number in between and lose its fresh registration to these unlinks.
void DeviceEmulator::Unregister() {
    if (linkPath_.empty()) return;
    ::unlink(linkPath_.c_str());
    ::unlink((linkPath_ + ".name").c_str());
    ::unlink((linkPath_ + ".lock").c_str());
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    linkPath_.clear();
}

// Returns a copy, since Loop may append to received_ as soon as the lock is released.
std::string DeviceEmulator::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// Looks at the running total every 2 ms, so commands that came before the call count too.
// `command` is either a command's first four characters or its whole text without CR LF. A timeout
// of zero returns false without looking.
bool DeviceEmulator::WaitForCommand(const std::string& command, int times,
                                    std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = counts_.find(command);
            if (it != counts_.end() && it->second >= times) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The bytes are queued before the wake byte is written, so the round it starts finds them. Bytes
// sent before Start stay queued until Loop runs.
void DeviceEmulator::Send(const std::string& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outbox_.push_back(bytes);
    }
    [[maybe_unused]] ssize_t n = ::write(wake_[1], "x", 1);
}

// Only raises the flag: Loop closes the line itself, as it is the thread that reads and writes
// master_.
void DeviceEmulator::Hangup() {
    hangup_ = true;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], "x", 1);
}

// The sum wraps modulo 2^32, as a 32-bit counter does, after about 71.6 minutes from zero. With
// counterStart 4294967000, the value 500 us after t0_ is 204.
uint32_t DeviceEmulator::CounterAt(Clock::time_point t) const {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(t - t0_).count();
    return options_.counterStart + static_cast<uint32_t>(us);
}

std::vector<double> DeviceEmulator::ReArmMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reArmMs_;
}

// The capture number is raised before use, so the first is 1 and 0 follows 255. A first call with
// user 2 and time 1500 gives "PUTD,  2,  1,1500" and CR LF.
std::string DeviceEmulator::Putd(uint32_t user, uint32_t timeUs) {
    capture_ = (capture_ + 1) % 256;
    char buf[64];
    std::snprintf(buf, sizeof buf, "PUTD,%3u,%3u,%lu\r\n", user, capture_,
                  static_cast<unsigned long>(timeUs));
    return buf;
}

void DeviceEmulator::Write(const std::string& bytes) {
    if (master_ < 0 || hangup_) return;
    if (options_.verbose) std::fprintf(stderr, ">> %s\n", EmulatorScript::Escape(bytes).c_str());
    size_t done = 0;
    // master_ is non-blocking, so a full line shows as EAGAIN. Each wait is at most 10 ms and
    // stop_ is checked again after it, so a station that doesn't read cannot hold up Stop.
    while (done < bytes.size() && !stop_) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            return;
        }
    }
}

// Plans one whole jump at once and replaces what was still queued. Entries must be added in time
// order, because Loop looks only at the front; `at` therefore only moves forward. Capture numbers
// are taken here, so events cleared before they are written leave a gap in the numbering.
void DeviceEmulator::Arm() {
    pending_.clear();
    if (!options_.script.empty()) return;
    auto pick = [this](uint32_t lo, uint32_t hi) {
        return std::uniform_int_distribution<uint32_t>(lo, std::max(lo, hi))(rng_);
    };
    const auto now = Clock::now();
    const uint32_t wait = pick(options_.waitMinMs, options_.waitMaxMs);
    // A rebound: armed while the athlete is still on the ground after a
    // landing, the take-off comes the contact time after that landing.
    const auto contact =
        std::chrono::milliseconds(pick(options_.contactMinMs, options_.contactMaxMs));
    // With a landing at 5000 ms and a contact of 200 ms, a STAR at 5080 ms gives a take-off at
    // 5200 ms. A STAR at 5250 ms is too late for that and gets the ordinary wait.
    const bool rebound = options_.contactMaxMs > 0 && lastLanding_ != Clock::time_point{} &&
                         now < lastLanding_ + contact;
    // With a wait of 900 ms and toutAfterMs 800, TOUT goes out at 800 ms and no jump is planned
    // until the next STAR.
    if (!rebound && options_.toutAfterMs != 0 && wait > options_.toutAfterMs) {
        pending_.push_back({now + std::chrono::milliseconds(options_.toutAfterMs), "TOUT\r\n"});
        return;
    }
    auto at = rebound ? lastLanding_ + contact : now + std::chrono::milliseconds(wait);
    // The draw starts at 0.0 and the comparison is strict, so a chance of 0.0 never adds a blip.
    // The real jump starts 150 ms after the blip's landing.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < options_.blipChance) {
        pending_.push_back({at, Putd(2, CounterAt(at))});
        at += std::chrono::milliseconds(options_.blipMs);
        pending_.push_back({at, Putd(1, CounterAt(at))});
        at += std::chrono::milliseconds(150);
    }
    if (options_.dropContactMaxMs > 0 && !rebound) {
        // Off the box: the landing first, the take-off after the contact.
        pending_.push_back({at, Putd(1, CounterAt(at))});
        at += std::chrono::milliseconds(pick(options_.dropContactMinMs, options_.dropContactMaxMs));
    }
    // The time reported is the planned one, not that of the write. A flight of 450 ms thus reads
    // as exactly 450000 us between the two events, however late Loop gets to them.
    pending_.push_back({at, Putd(2, CounterAt(at))});
    at += std::chrono::milliseconds(pick(options_.flightMinMs, options_.flightMaxMs));
    pending_.push_back({at, Putd(1, CounterAt(at))});
    lastLanding_ = at;
}

void DeviceEmulator::OnCommand(const std::string& body) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted by its word ("EDGE") and as a whole ("EDGE,  1,  2"), so
        // a script may wait for either.
        counts_[body.substr(0, 4)]++;
        if (body.size() > 4) counts_[body]++;
    }
    // Reads three characters unchecked, so the callers test the body's size first. "  1", " -1"
    // and "123" pass; "1  " and three blanks do not, as the last character must be a digit.
    auto isField = [&](size_t pos) {
        // "%3d": spaces, an optional sign, then at least one digit.
        size_t i = pos;
        while (i < pos + 2 && body[i] == ' ') ++i;
        if (body[i] == '-' && i < pos + 2) ++i;
        for (; i < pos + 3; ++i) {
            if (body[i] < '0' || body[i] > '9') return false;
        }
        return true;
    };
    std::string answer = "NG";
    if (body == "QVID") {
        answer = options_.identity;
    } else if (body.size() == 12 && body.compare(0, 5, "EDGE,") == 0 && body[8] == ',' &&
               isField(5) && isField(9)) {
        answer = "OK";
    } else if (body.size() == 8 && body.compare(0, 5, "MEAS,") == 0 && isField(5)) {
        answer = "OK";
    } else if (body == "PREP") {
        pending_.clear();
        answer = "OK";
    } else if (body == "STAR") {
        answer = "OK";
        // Clearing landingSent_ afterwards makes each landing count for one STAR at most.
        if (landingSent_ != Clock::time_point{}) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - landingSent_).count();
            std::lock_guard<std::mutex> lock(mutex_);
            reArmMs_.push_back(ms);
        }
        landingSent_ = {};
        Arm();
    }
    // Arm has only queued its events, so the OK goes out before any of them, even with a wait of
    // 0.
    if (options_.answers) Write(answer + "\r\n");
}

void DeviceEmulator::OnBytes(const char* data, size_t n) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(data, n);
    }
    for (size_t i = 0; i < n; ++i) {
        line_.push_back(data[i]);
        // line_ lives on between reads, so a command or its CR LF may arrive in pieces. A lone CR
        // or LF ends nothing and stays in the body.
        if (line_.size() >= 2 && line_[line_.size() - 2] == '\r' && line_.back() == '\n') {
            std::string body = line_.substr(0, line_.size() - 2);
            line_.clear();
            if (options_.verbose) {
                std::fprintf(stderr, "<< %s\\r\\n\n", EmulatorScript::Escape(body).c_str());
            }
            // line_ is already empty here, ready for a further command in the same chunk.
            OnCommand(body);
        } else if (line_.size() > 2048) {
            line_.clear();
        }
    }
}

// Never sleeps: a step that must wait returns, and the next round of Loop resumes at scriptPos_.
// Commands are thus still read and answered while the script waits.
void DeviceEmulator::RunScript() {
    const auto& script = options_.script;
    while (scriptPos_ < script.size() && !hangup_) {
        const ScriptStep& step = script[scriptPos_];
        if (step.kind == ScriptStep::Kind::kSleep) {
            // The first visit sets the deadline and later ones compare with it; it is reset when
            // passed so that the next sleep step starts afresh.
            if (scriptSleepUntil_ == Clock::time_point{}) {
                scriptSleepUntil_ = Clock::now() + std::chrono::milliseconds(step.value);
            }
            if (Clock::now() < scriptSleepUntil_) return;
            scriptSleepUntil_ = {};
        } else if (step.kind == ScriptStep::Kind::kExpect) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = counts_.find(step.text);
            int seen = it == counts_.end() ? 0 : it->second;
            // Each expect uses up one receipt of its text, also one that came before the step was
            // reached. Two "expect STAR" steps need two STARs. "EDGE" and a full EDGE command are
            // tallied apart, so one command can satisfy an expect of each.
            if (seen <= consumed_[step.text]) return;
            consumed_[step.text]++;
        } else if (step.kind == ScriptStep::Kind::kSend) {
            Write(step.text);
        } else if (step.kind == ScriptStep::Kind::kPutd) {
            Write(Putd(step.value, step.timeUs));
        } else if (step.kind == ScriptStep::Kind::kAnswers) {
            options_.answers = step.value != 0;
        } else if (step.kind == ScriptStep::Kind::kHangup) {
            hangup_ = true;
        }
        ++scriptPos_;
    }
    // A hangup from outside in mid-script leaves this false.
    if (scriptPos_ >= script.size()) scriptDone_ = true;
}

// Compares the targets of the process's descriptor links with slavePath_. Only slave_ itself is
// skipped in our own process, so a station running there counts as a holder. A folder that cannot
// be opened gives false.
bool DeviceEmulator::HoldsLine(pid_t pid) const {
    const std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = ::opendir(fdDir.c_str());
    if (fds == nullptr) return false;
    bool holds = false;
    while (const dirent* f = ::readdir(fds)) {
        if (pid == ::getpid() && std::atoi(f->d_name) == slave_) continue;  // our own end
        char target[256];
        const std::string link = fdDir + "/" + f->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        // readlink adds no terminating zero, so the comparison goes by length.
        if (n > 0 &&
            slavePath_.compare(0, std::string::npos, target, static_cast<size_t>(n)) == 0) {
            holds = true;
            break;
        }
    }
    ::closedir(fds);
    return holds;
}

void DeviceEmulator::ReleaseExclusiveOfGoneUser() {
    // A real serial port ends its exclusive mode with its last close, also
    // when the program that set it was killed. This pseudo-terminal stays
    // open on our side, so the flag would outlive the program: clear it once
    // nothing but our own descriptor has the line open. The holder found is
    // remembered, so a look is one process's descriptors, not all of them.
    int exclusive = 0;
    if (slave_ < 0 || ::ioctl(slave_, TIOCGEXCL, &exclusive) != 0 || exclusive == 0) {
        holder_ = 0;
        return;
    }
    if (holder_ != 0 && HoldsLine(holder_)) return;
    holder_ = 0;
    DIR* proc = ::opendir("/proc");
    // Without the list nobody can be ruled out, so the mode is left as it is.
    if (proc == nullptr) return;
    while (const dirent* p = ::readdir(proc)) {
        // Names that aren't numbers, such as "self", become 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(p->d_name));
        if (pid > 0 && HoldsLine(pid)) {
            holder_ = pid;
            break;
        }
    }
    ::closedir(proc);
    if (holder_ == 0) ::ioctl(slave_, TIOCNXCL);
}

void DeviceEmulator::Loop() {
    char buf[512];
    while (!stop_) {
        if (!options_.script.empty()) RunScript();
        if (hangup_) {
            // Closing both sides hangs the line up for the station.
            ::close(master_);
            // The -1 keeps Stop from closing the same number again after it may have gone to
            // another file.
            master_ = -1;
            ::close(slave_);
            slave_ = -1;
            Unregister();
            break;
        }
        std::vector<std::string> outbox;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Taken out under the lock but written without it, since Write may wait and would hold
            // up Send and Received.
            outbox.swap(outbox_);
        }
        for (const std::string& bytes : outbox) Write(bytes);
        const auto now = Clock::now();
        if (options_.endExclusiveOfGone && now >= nextUserLook_) {
            ReleaseExclusiveOfGoneUser();
            nextUserLook_ = now + std::chrono::milliseconds(50);
        }
        while (!pending_.empty() && pending_.front().at <= now) {
            Write(pending_.front().bytes);
            // Field width 3 makes this prefix match user 1 alone, as 10 is written " 10". A later
            // landing overwrites the time, so a STAR is measured from the latest one.
            if (pending_.front().bytes.rfind("PUTD,  1", 0) == 0) landingSent_ = Clock::now();
            pending_.erase(pending_.begin());
        }
        int timeoutMs = 50;
        if (!pending_.empty()) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(pending_.front().at - now);
            // Fractions are cut off: with 12.7 ms left the wait is 12 ms, and below 1 ms poll
            // returns at once until the event is due.
            timeoutMs = static_cast<int>(std::clamp<int64_t>(left.count(), 0, 50));
        }
        // Nothing wakes poll when a script's sleep ends, so an unfinished script is looked at
        // every 2 ms.
        if (!options_.script.empty() && !scriptDone_) timeoutMs = std::min(timeoutMs, 2);
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            // Emptied completely, as a byte left behind would make each following poll return at
            // once.
            while (::read(wake_[0], buf, sizeof buf) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) OnBytes(buf, static_cast<size_t>(n));
        }
    }
}

}  // namespace brumo
