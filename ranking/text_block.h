#pragma once

#include <QString>

// Texts of many rows (a ranking's mare names) kept one after another in one block of memory that
// the texts share: a text costs no allocation of its own, and the block goes when the last text
// that refers to it goes. A text is a QString like any other: changing it copies it first.
class TextBlock {
public:
    // Room for capacity characters; the memory is only taken as it is written.
    explicit TextBlock(qsizetype capacity);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // The Latin-1 text as a QString in the block; an ordinary copy once the block is full. The
    // kReadable bytes after the text may be read.
    QString add(const char* latin1, qsizetype size);
    static constexpr qsizetype kReadable = 16;

private:
    QTypedArrayData<char16_t>* m_header = nullptr;
    char16_t* m_data = nullptr;
    qsizetype m_used = 0;
    qsizetype m_capacity = 0;  // characters, but for the room a last piece may write past it
};
