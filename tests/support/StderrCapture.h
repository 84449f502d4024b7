#pragma once

#include "support/TestFiles.h"

#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <unistd.h>

// Standard error caught in a file while it lives, so a test can count what
// the code under test said.
class StderrCapture
{
public:
    explicit StderrCapture(std::filesystem::path file) : m_file(std::move(file))
    {
        std::cerr.flush();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }

    // The lines said so far; ends the capture.
    QStringList lines()
    {
        restore();
        return QString::fromStdString(readFile(m_file)).split('\n', Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::cerr.flush();
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    std::filesystem::path m_file;
    int m_saved = -1;
};
