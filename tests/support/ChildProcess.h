#pragma once
// Runs a program as a child with pipes to its standard input and output, for end-to-end tests
// that talk to the game's headless driver line by line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    ~ChildProcess()
    {
        Kill();
        if (!errPath_.empty()) unlink(errPath_.c_str());
    }

    bool Start(const std::vector<std::string>& argv)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        errPath_ = "/tmp/mahjong-child-" + std::to_string(getpid()) + "-" + std::to_string(++counter_) + ".log";
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) dup2(err, 2);
            close(in[1]);
            close(out[0]);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        return true;
    }

    // Sends one line and waits (up to `timeoutMs`) for one line of answer; "" on timeout or exit.
    std::string Ask(const std::string& line, int timeoutMs = 20000)
    {
        std::string l = line + "\n";
        if (write(stdin_, l.data(), l.size()) != ssize_t(l.size())) return "";
        return ReadLine(timeoutMs);
    }

    std::string ReadLine(int timeoutMs)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                        .count());
            if (left <= 0) return "";
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) return "";
            char buf[4096];
            ssize_t n = read(stdout_, buf, sizeof buf);
            if (n <= 0) return "";
            buffer_.append(buf, size_t(n));
        }
    }

    // What the child wrote to standard error (its log), for failure messages.
    std::string ErrorLog() const
    {
        std::string text;
        if (FILE* f = fopen(errPath_.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            fclose(f);
        }
        return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
    }

    void CloseInput()
    {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
    }

    // Waits for a normal exit; the exit status, or -1.
    int Wait()
    {
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits at most `timeoutMs` for a normal exit: the exit status, -1 for an abnormal end, or
    // -2 when the process was still running (it is then killed).
    int WaitFor(int timeoutMs)
    {
        if (pid_ <= 0) return -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                Kill();
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Kill()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (stdin_ >= 0) close(stdin_);
        if (stdout_ >= 0) close(stdout_);
        stdin_ = stdout_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    std::string buffer_;
    std::string errPath_;
    static inline int counter_ = 0;
};

}  // namespace testsupport
