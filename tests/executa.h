#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// A program to run from its argument list, without a shell: no path or argument is ever read
// as shell text. The program is found on PATH when its name has no slash.
struct Programa {
    std::vector<std::string> argumentos; // the program first
    std::string entrada;                 // its standard input, short (a pipe's worth)
    std::vector<std::string> ambiente;   // NAME=value, over ours
    std::string pasta;                   // its working folder; empty, ours
};

// What the program printed (its output and errors together) and its exit status, 128 + the
// signal that ended it, or 127 when it could not be started.
struct Executado {
    int codigo = -1;
    std::string saida;
};

inline Executado executaPrograma(const Programa &p) {
    // The child only calls what is safe after a fork: everything it needs is built here.
    std::vector<std::string> ambiente = p.ambiente;
    for (char **e = environ; *e; ++e) {
        const std::string nome = std::string(*e).substr(0, std::strcspn(*e, "=") + 1);
        bool coberto = false;
        for (const std::string &a : p.ambiente)
            coberto = coberto || a.compare(0, nome.size(), nome) == 0;
        if (!coberto)
            ambiente.emplace_back(*e);
    }
    std::vector<char *> argv, envp;
    for (const std::string &a : p.argumentos)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &a : ambiente)
        envp.push_back(const_cast<char *>(a.c_str()));
    envp.push_back(nullptr);

    // The input waits in its pipe before the child starts, so writing it never waits.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    if (::write(in[1], p.entrada.data(), p.entrada.size()) !=
        static_cast<ssize_t>(p.entrada.size()))
        throw std::runtime_error("the input does not fit in a pipe");
    ::close(in[1]);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        if (!p.pasta.empty() && ::chdir(p.pasta.c_str()) != 0)
            ::_exit(127);
        ::execvpe(argv[0], argv.data(), envp.data());
        static const char falha[] = "exec failed\n";
        [[maybe_unused]] const ssize_t n = ::write(2, falha, sizeof falha - 1);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    Executado r;
    std::array<char, 4096> buf{};
    for (ssize_t n; (n = ::read(out[0], buf.data(), buf.size())) != 0;) {
        if (n > 0)
            r.saida.append(buf.data(), static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    return r;
}
