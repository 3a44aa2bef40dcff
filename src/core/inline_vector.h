/*
 * Stores a growing sequence through one pointer, mData, which leads either to the buffer inside
 * the object or to a heap block; only release() and take() branch on which it is. Growth goes
 * through reallocate(), reached from emplace_back(), append() and reserve(), which builds the new
 * elements and moves the old ones across before it frees the old block. Insertion in the middle
 * appends first and then rotates the new elements into place.
 */
#pragma once
// A vector that keeps its first N elements inside the object, so short lists (the arguments
// and results of most script calls) cost no heap allocation. It follows std::vector's
// interface and rules (iterators are plain pointers, invalidated by growth); past N it moves
// to the heap. T must move without throwing.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace orn {

// Elements [0, mSize) are constructed and the slots from there to mCapacity are raw memory. A heap
// block has room for more than N elements, since reallocate() is called only when the current
// capacity is too small. Shrinking or clearing does not bring the elements back inline; release()
// and being moved from do.
template <class T, size_t N>
class InlineVector {
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // The written-out empty body, unlike "= default", keeps value-initialisation such as
    // InlineVector<T, N>{} from zeroing the inline buffer.
    InlineVector() noexcept {}
    explicit InlineVector(size_type count) { resize(count); }
    InlineVector(size_type count, const T& value) { resize(count, value); }
    // The constraint leaves calls with two integers, such as InlineVector<int, 4>(5, 3), to the
    // count-and-value constructor, because int is no iterator.
    template <std::input_iterator It>
    InlineVector(It first, It last) {
        append(first, last);
    }
    InlineVector(std::initializer_list<T> values) { append(values.begin(), values.end()); }
    InlineVector(const InlineVector& other) { append(other.begin(), other.end()); }
    InlineVector(InlineVector&& other) noexcept { take(std::move(other)); }
    ~InlineVector() { release(); }

    InlineVector& operator=(const InlineVector& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        // Without this test a self-move would destroy the elements in release() before take()
        // could read them.
        if (this != &other) {
            release();
            take(std::move(other));
        }
        return *this;
    }
    InlineVector& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }

    template <std::input_iterator It>
    void assign(It first, It last) {
        // The source may lie inside this vector: copy it out first.
        InlineVector copy(first, last);
        *this = std::move(copy);
    }
    // The temporary is complete before the old elements go, so value may be one of them, and an
    // exception while building it leaves this vector unchanged.
    void assign(size_type count, const T& value) { *this = InlineVector(count, value); }

    T* data() noexcept { return mData; }
    const T* data() const noexcept { return mData; }
    size_type size() const noexcept { return mSize; }
    size_type capacity() const noexcept { return mCapacity; }
    bool empty() const noexcept { return mSize == 0; }
    static constexpr size_type inlineCapacity() noexcept { return N; }
    // Whether the elements live in the object's own storage.
    bool isInline() const noexcept { return mData == inlineData(); }

    iterator begin() noexcept { return mData; }
    iterator end() noexcept { return mData + mSize; }
    const_iterator begin() const noexcept { return mData; }
    const_iterator end() const noexcept { return mData + mSize; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    // Not checked: i must be below size(), and front(), back() and pop_back() need a non-empty
    // vector. at() is the checked form and throws std::out_of_range.
    T& operator[](size_type i) noexcept { return mData[i]; }
    const T& operator[](size_type i) const noexcept { return mData[i]; }
    T& at(size_type i) { return mData[checked(i)]; }
    const T& at(size_type i) const { return mData[checked(i)]; }
    T& front() noexcept { return mData[0]; }
    const T& front() const noexcept { return mData[0]; }
    T& back() noexcept { return mData[mSize - 1]; }
    const T& back() const noexcept { return mData[mSize - 1]; }

    void reserve(size_type count) {
        // Allocates exactly count, without the doubling of grown(). No new elements are built, so
        // the builder is empty; a smaller count does nothing.
        if (count > mCapacity) reallocate(count, 0, [](T*) {});
    }
    // Keeps the storage and its capacity for reuse.
    void clear() noexcept {
        std::destroy(begin(), end());
        mSize = 0;
    }
    void resize(size_type count) {
        resizeWith(count, [](T* p) { std::construct_at(p); });
    }
    void resize(size_type count, const T& value) {
        const T copy(value);  // value may be an element that growth moves
        resizeWith(count, [&](T* p) { std::construct_at(p, copy); });
    }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... A>
    T& emplace_back(A&&... args) {
        if (mSize == mCapacity) {
            // Built in the new storage before the old goes: args may refer to an element.
            reallocate(grown(mSize + 1), 1, [&](T* p) { std::construct_at(p, std::forward<A>(args)...); });
        } else {
            std::construct_at(end(), std::forward<A>(args)...);
            ++mSize;
        }
        return back();
    }
    void pop_back() noexcept {
        // The size drops first so that end() names the element to destroy.
        --mSize;
        std::destroy_at(end());
    }

    template <class... A>
    iterator emplace(const_iterator pos, A&&... args) {
        // Kept as an index because emplace_back() may move the storage and leave pos dangling.
        // With [a, b, c] and x at index 1, appending gives [a, b, c, x] and the rotation [a, x, b,
        // c].
        const difference_type at = pos - begin();
        emplace_back(std::forward<A>(args)...);
        std::rotate(begin() + at, end() - 1, end());
        return begin() + at;
    }
    iterator insert(const_iterator pos, const T& value) { return emplace(pos, value); }
    iterator insert(const_iterator pos, T&& value) { return emplace(pos, std::move(value)); }
    template <std::input_iterator It>
    iterator insert(const_iterator pos, It first, It last) {
        const difference_type at = pos - begin();
        const size_type before = mSize;
        append(first, last);
        // Swaps the old tail with the appended block, keeping the order within both: x, y inserted
        // at index 1 of [a, b, c, d] are first appended, then rotated to [a, x, y, b, c, d].
        std::rotate(begin() + at, begin() + before, end());
        return begin() + at;
    }
    iterator insert(const_iterator pos, std::initializer_list<T> values) {
        return insert(pos, values.begin(), values.end());
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        iterator from = begin() + (first - begin());
        iterator to = begin() + (last - begin());
        // An empty range is skipped, since the tail would otherwise be move-assigned onto itself.
        // Erasing [1, 3) from five elements moves the last two to indices 1 and 2, destroys slots
        // 3 and 4 and leaves a size of 3.
        if (from != to) {
            iterator newEnd = std::move(to, end(), from);
            std::destroy(newEnd, end());
            mSize -= static_cast<size_type>(to - from);
        }
        return from;
    }

    void swap(InlineVector& other) noexcept {
        // Exchanging the pointers alone would not do: an inline vector's mData leads into its own
        // object. Three moves let take() handle each side as inline or heap.
        InlineVector moved(std::move(other));
        other = std::move(*this);
        *this = std::move(moved);
    }

    friend bool operator==(const InlineVector& a, const InlineVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static_assert(N > 0, "an inline vector keeps at least one element inline");
    // reallocate() guards only the building of new elements, and take() is noexcept, so neither
    // could recover from a move that throws halfway.
    static_assert(std::is_nothrow_move_constructible_v<T>, "growth moves the elements");

    T* inlineData() noexcept { return std::launder(reinterpret_cast<T*>(mInline)); }
    const T* inlineData() const noexcept { return std::launder(reinterpret_cast<const T*>(mInline)); }

    size_type checked(size_type i) const {
        if (i >= mSize) throw std::out_of_range("InlineVector::at");
        return i;
    }
    // Doubling keeps repeated push_back cheap, and needed wins for large appends: at capacity 4, a
    // fifth element gives max(5, 8) = 8, while ten more after three give max(13, 8) = 13.
    size_type grown(size_type needed) const { return std::max(needed, mCapacity * 2); }

    // Moves to storage for `capacity` elements; `build` constructs `extra` new elements
    // after the old ones, before the old storage is let go.
    template <class Build>
    void reallocate(size_type capacity, size_type extra, Build&& build) {
        // If this or a build throws, the vector keeps its old elements, because nothing has been
        // moved out of them yet.
        T* fresh = std::allocator<T>().allocate(capacity);
        T* built = fresh + mSize;
        size_type done = 0;
        try {
            for (; done < extra; ++done) build(built + done);
        } catch (...) {
            std::destroy(built, built + done);
            std::allocator<T>().deallocate(fresh, capacity);
            throw;
        }
        std::uninitialized_move(begin(), end(), fresh);
        // Computed before release(), which sets mSize to 0. The old elements are moved from by now
        // but still need the destructor calls that release() makes.
        const size_type count = mSize + extra;
        release();
        mData = fresh;
        mCapacity = capacity;
        mSize = count;
    }

    template <std::input_iterator It>
    void append(It first, It last) {
        // A multi-pass range can be counted first, so it grows at most once. A single-pass range
        // would be used up by counting and is appended one by one, growing as needed.
        if constexpr (std::forward_iterator<It>) {
            const auto count = static_cast<size_type>(std::distance(first, last));
            if (mSize + count > mCapacity) {
                reallocate(grown(mSize + count), count, [&](T* p) { std::construct_at(p, *first++); });
                return;
            }
        }
        for (; first != last; ++first) emplace_back(*first);
    }

    template <class Build>
    void resizeWith(size_type count, Build&& build) {
        if (count <= mSize) {
            erase(begin() + count, end());
            return;
        }
        reserve(count);
        // The size is raised after each element, so if a build throws, the ones already made are
        // counted and will be destroyed.
        while (mSize < count) {
            build(end());
            ++mSize;
        }
    }

    // Destroys the elements and gives back heap storage; leaves the vector empty and inline.
    void release() noexcept {
        clear();
        if (!isInline()) std::allocator<T>().deallocate(mData, mCapacity);
        // Reset even when already inline; take() relies on mData leading to the own buffer when it
        // moves inline elements in.
        mData = inlineData();
        mCapacity = N;
    }

    // Takes other's elements; this vector is empty and inline.
    void take(InlineVector&& other) noexcept {
        if (other.isInline()) {
            // Inline elements cannot change owner by pointer, so they are moved one at a time; N
            // is enough room, as other is inline too.
            std::uninitialized_move(other.begin(), other.end(), mData);
            mSize = other.mSize;
            other.clear();
        } else {
            mData = other.mData;
            mSize = other.mSize;
            mCapacity = other.mCapacity;
            // Points other back at its own buffer, so that its destructor does not free the block
            // taken over here.
            other.mData = other.inlineData();
            other.mSize = 0;
            other.mCapacity = N;
        }
    }

    alignas(T) unsigned char mInline[N * sizeof(T)];
    // While inline, this points into the object itself, so an InlineVector must not be relocated
    // by copying its bytes.
    T* mData = inlineData();
    size_type mSize = 0;
    size_type mCapacity = N;
};

}  // namespace orn
