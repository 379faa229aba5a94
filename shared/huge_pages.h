#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) with huge pages,
// where it has them (Linux); elsewhere does nothing. Worth it for stores of many megabytes that
// are written once: in 4 KiB pages their first-touch page faults can cost more than the work.
void adviseHugePages(void* data, std::size_t bytes);

// Memory for at least bytes bytes, freed with std::free. From 2 MiB on it is whole 2 MiB pages,
// aligned and advised as above, so that none of it is left to small pages; below, plain
// malloc. granted: the bytes that may be used. Throws std::bad_alloc.
void* allocateHugePages(std::size_t bytes, std::size_t& granted);

// A growing array of trivially copyable values in such memory: for the stores of many megabytes
// that a scan of the breeding data writes once. Growing copies the values into new memory.
template <typename T>
class HugeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    HugeArray() = default;
    HugeArray(HugeArray&& other) noexcept { swap(other); }
    HugeArray& operator=(HugeArray&& other) noexcept {
        swap(other);
        return *this;
    }
    ~HugeArray() { std::free(m_data); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

    // Room for count values without growing.
    void reserve(std::size_t count) {
        if (count <= m_capacity) return;
        std::size_t granted = 0;
        T* data = static_cast<T*>(allocateHugePages(count * sizeof(T), granted));
        if (m_size) std::memcpy(static_cast<void*>(data), m_data, m_size * sizeof(T));
        std::free(m_data);
        m_data = data;
        m_capacity = granted / sizeof(T);
    }
    // Room for count more values after the last: where they go.
    T* room(std::size_t count) {
        if (m_capacity - m_size < count) reserve(std::max(2 * m_capacity, m_size + count));
        return m_data + m_size;
    }
    void push_back(const T& value) {
        *room(1) = value;
        ++m_size;
    }
    // Keeps the first count values, or takes count written into room().
    void resize(std::size_t count) {
        reserve(count);
        m_size = count;
    }

private:
    void swap(HugeArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// An allocator that gives vectors of many megabytes memory in whole huge pages (as
// allocateHugePages).
template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        std::size_t granted = 0;
        return static_cast<T*>(allocateHugePages(count * sizeof(T), granted));
    }
    void deallocate(T* data, std::size_t) noexcept { std::free(data); }
    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }
};
