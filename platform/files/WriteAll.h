#pragma once
// WriteAll: the whole of a buffer into a file descriptor, as atomic saves and unique gallery files
// need it; write() may stop short or be interrupted by a signal.

#include <cstddef>

// Writes every byte, resuming after interruptions and short writes; returns 0 or the errno.
int WriteAll(int fd, const void* data, std::size_t size);
