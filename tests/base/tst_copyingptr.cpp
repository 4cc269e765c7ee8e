/*
 * Checks that CopyingPtr owns one record and copies it deeply. Copy construction and copy
 * assignment make a fresh record, through clone() where the type has one. Moves hand the same
 * record over, and reset and renew replace it. A live-record counter in Counted proves every
 * record is freed exactly once. Compile-time checks prove the holder neither converts to or from a
 * raw pointer nor to bool, and cannot be deleted.
 */
#include "base/copyingptr.h"

#include <QTest>

#include <type_traits>

namespace {

// Counts the records alive, so a test sees every record freed exactly once.
struct Counted
{
    static inline int alive = 0;
    Counted() { ++alive; }
    explicit Counted(int v) : value(v) { ++alive; }
    Counted(const Counted &other) : value(other.value) { ++alive; }
    Counted &operator=(const Counted &) = default;
    ~Counted() { --alive; }
    int value = 0;
};

// A family of records copied through clone().
struct Shape
{
    virtual ~Shape() = default;
    virtual Shape *clone() const { return new Shape(*this); }
    virtual int corners() const { return 0; }
};
struct Square : Shape
{
    Square *clone() const override { return new Square(*this); }
    int corners() const override { return 4; }
};

// Detects whether `delete p` compiles for a P lvalue: the partial specialisation below is chosen
// only when that delete expression is well-formed, otherwise this false case stays.
template <class P, class = void> struct CanDelete : std::false_type
{
};
template <class P> struct CanDelete<P, std::void_t<decltype(delete std::declval<P &>())>> : std::true_type
{
};

// The record changes hands only on purpose: `delete holder; holder = other;` does not compile.
static_assert(!std::is_convertible_v<CopyingPtr<Counted>, Counted *>);
static_assert(!CanDelete<CopyingPtr<Counted>>::value);
static_assert(!std::is_assignable_v<CopyingPtr<Counted> &, Counted *>);
static_assert(!std::is_convertible_v<Counted *, CopyingPtr<Counted>>);
// Tests for null still work through `!holder`, as used below, while an implicit conversion to bool
// stays refused.
static_assert(!std::is_convertible_v<CopyingPtr<Counted>, bool>);

} // namespace

class TestCopyingPtr : public QObject
{
    Q_OBJECT

private slots:
    void copiesDeeply();
    void replacesAndFreesOnce();
    void copiesThroughClone();
};

void TestCopyingPtr::copiesDeeply()
{
    {
        CopyingPtr<Counted> full(new Counted(5));
        CopyingPtr<Counted> copy(full);
        QCOMPARE(Counted::alive, 2);
        QVERIFY(copy.get() != full.get());
        copy->value = 6;
        QCOMPARE(full->value, 5);

        // Assignment over a full pointer frees its record and copies the other's; a null source empties it.
        CopyingPtr<Counted> other(new Counted(7));
        copy = other;
        QCOMPARE(Counted::alive, 3);
        QCOMPARE(copy->value, 7);
        QVERIFY(copy.get() != other.get());
        CopyingPtr<Counted> empty;
        CopyingPtr<Counted> emptyCopy(empty);
        QVERIFY(!emptyCopy);
        copy = empty;
        QVERIFY(!copy);
        QCOMPARE(Counted::alive, 2);

        // Self-assignment through a reference must keep the record: freeing first and copying
        // after would copy from a record already gone.
        CopyingPtr<Counted> &self = full;
        full = self;
        QCOMPARE(full->value, 5);
        QCOMPARE(Counted::alive, 2);

        // A move hands the record over without a copy.
        Counted *record = full.get();
        CopyingPtr<Counted> moved(std::move(full));
        QCOMPARE(moved.get(), record);
        other = std::move(moved);
        QCOMPARE(other.get(), record);
        // Move assignment freed the record with value 7 that other held, so only the record first
        // held by full is left alive.
        QCOMPARE(Counted::alive, 1);
    }
    QCOMPARE(Counted::alive, 0);
}

void TestCopyingPtr::replacesAndFreesOnce()
{
    {
        CopyingPtr<Counted> holder(new Counted(1));
        holder.reset(new Counted(2));
        QCOMPARE(Counted::alive, 1);
        QCOMPARE((*holder).value, 2);
        // renew() puts a default-made record in place of the held one and returns it. The count
        // staying at 1 shows the earlier record was freed.
        Counted *fresh = holder.renew();
        QCOMPARE(holder.get(), fresh);
        QCOMPARE(fresh->value, 0);
        QCOMPARE(Counted::alive, 1);
        holder.reset();
        QVERIFY(!holder);
        QCOMPARE(Counted::alive, 0);
        // Left full so the destructor at the block's end must free it, which the zero count after
        // the block checks.
        holder.reset(new Counted(3));
    }
    QCOMPARE(Counted::alive, 0);
}

void TestCopyingPtr::copiesThroughClone()
{
    // Held through the base type: a copy made as a plain Shape would report 0 corners, so 4 and
    // the dynamic_cast below show clone() was used.
    const CopyingPtr<Shape> square(new Square);
    CopyingPtr<Shape> copy(square);
    QVERIFY(copy.get() != square.get());
    QCOMPARE(copy->corners(), 4);
    CopyingPtr<Shape> assigned(new Shape);
    assigned = square;
    QVERIFY(dynamic_cast<Square *>(assigned.get()));
}

QTEST_GUILESS_MAIN(TestCopyingPtr)
#include "tst_copyingptr.moc"
