#pragma once

// rpx-convert run as the program it is: in a script, with an empty stdin
// that is no terminal, or on a terminal that answers its question.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

struct TConvertRun
{
    int ExitCode = -1; // -1: it crashed or did not finish
    QByteArray Out;
    QByteArray Err;
};

// `systemLocale`, when given, is the locale of the environment it starts in;
// `prepare`, when given, readies the process before it starts.
inline TConvertRun RunConvert(const QStringList &arguments, const QString &systemLocale = QString(),
                              const std::function<void(QProcess &)> &prepare = {})
{
    QProcess process;
    if (prepare)
        prepare(process);
    if (!systemLocale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), systemLocale);
        env.insert(QStringLiteral("LANG"), systemLocale);
        env.insert(QStringLiteral("LANGUAGE"), systemLocale.section(u'.', 0, 0));
        process.setProcessEnvironment(env);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(RPX_CONVERT_BINARY), arguments);
    TConvertRun run;
    if (!process.waitForFinished(120000))
        return run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// Runs the program on a terminal, answers its question with `answer` and
// returns everything the terminal showed, without carriage returns.
// `beforeAnswer`, when given, runs while the program waits at its question.
inline TConvertRun RunOnTerminal(const QStringList &arguments, const QByteArray &answer,
                                 const std::function<void()> &beforeAnswer = {})
{
    QList<QByteArray> args{QByteArrayLiteral(RPX_CONVERT_BINARY)};
    for (const QString &a : arguments)
        args << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    TConvertRun run;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return run;
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool answered = false;
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO once the program has closed the terminal
        run.Out.append(buffer, n);
        if (!answered && run.Out.contains("[j/N] ")) {
            if (beforeAnswer)
                beforeAnswer();
            if (write(master, answer.constData(), size_t(answer.size())) != answer.size())
                break;
            answered = true;
        }
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out.replace("\r", "");
    return run;
}
