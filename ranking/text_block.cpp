#include "ranking/text_block.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "shared/huge_pages.h"

TextBlock::TextBlock(qsizetype capacity) {
    const qsizetype room = std::max<qsizetype>(capacity, 0) + kReadable;
    const auto [header, data] = QTypedArrayData<char16_t>::allocate(room);
    if (!header) return;  // no block: every text is an ordinary copy
    m_header = header;
    m_data = data;
    m_capacity = room - kReadable;
    // Written once, megabytes at a time: huge pages save most of the page faults.
    adviseHugePages(m_data, size_t(room) * sizeof(char16_t));
}

TextBlock::~TextBlock() {
    if (m_header && !m_header->deref()) QTypedArrayData<char16_t>::deallocate(m_header);
}

QString TextBlock::add(const char* latin1, qsizetype size) {
    if (size == 0 || m_used + size > m_capacity) return QString::fromLatin1(latin1, size);
    char16_t* to = m_data + m_used;
#if defined(__SSE2__)
    // Pieces of 16 bytes widened to 16-bit characters: the last may read and write past the end.
    const __m128i zero = _mm_setzero_si128();
    for (qsizetype i = 0; i < size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(latin1 + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#else
    for (qsizetype i = 0; i < size; ++i) to[i] = static_cast<unsigned char>(latin1[i]);
#endif
    m_used += size;
    m_header->ref();
    return QString(QString::DataPointer(m_header, to, size));
}
