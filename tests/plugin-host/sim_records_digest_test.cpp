// The complete simulation records of grids of every stitching type, pinned
// byte for byte by a digest: plug-ins read these bytes, so a faster builder
// must produce exactly the same ones. The digests were taken from the first,
// straightforward builders.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "TestShape.h"
#include "sim_records.h"

namespace quorin {
namespace {

// FNV-1a over every byte the records hold: each array's header (reference
// count and length) and elements, an inner array's bytes in place of its
// address.
class TDigest {
public:
    void Bytes(const void* Data, std::size_t Size) {
        const auto* p = static_cast<const unsigned char*>(Data);
        for (std::size_t n = 0; n < Size; ++n) FValue = (FValue ^ p[n]) * 0x100000001B3ull;
    }
    template <class T>
    void Array(const TDynArray<T>& A) {
        if (!A.Items) return Bytes("empty", 5);
        Bytes(reinterpret_cast<const unsigned char*>(A.Items) - 8, 8);
        for (const T& e : A) Element(e);
    }
    uint64_t Value() const { return FValue; }

private:
    void Element(const TK& K) { Bytes(&K, sizeof K); }
    void Element(const int32_t& V) { Bytes(&V, sizeof V); }
    void Element(const TNAr& T) { Bytes(&T, sizeof T); }
    void Element(const TPD& P) {
        Bytes(&P, offsetof(TPD, KAr));
        Array(P.KAr);
    }
    void Element(const TPD2& P) {
        Bytes(&P, offsetof(TPD2, KAr));
        Array(P.KAr);
        Array(P.NIAr);
    }
    uint64_t FValue = 0xCBF29CE484222325ull;
};

struct TRecords {
    TPDAr pd;
    TPD2Ar pd2;
    TPNAr pn;
    ~TRecords() {
        PDArFree(pd);
        PD2ArFree(pd2);
        PNArFree(pn);
    }
    void Build(const TCS& CS) {
        ASSERT_TRUE(PDArCreate(CS, pd));
        ASSERT_TRUE(PD2ArCreate(CS, pd2));
        ASSERT_TRUE(PNArCreate(CS, pn));
        ASSERT_TRUE(PDNIArCreate(CS, pd2, pn));
    }
    uint64_t PDDigest() const {
        TDigest d;
        d.Array(pd);
        return d.Value();
    }
    uint64_t BalloonDigest() const {
        TDigest d;
        d.Array(pd2);
        d.Array(pn);
        return d.Value();
    }
};

// Point (i, j) at exactly representable coordinates, all distinct, so every
// rest length is a correctly rounded square root; some points locked, with
// lock values other than 1. The rest of the record stays garbage.
std::unique_ptr<TCS> Shape(TScType Type, int I, int J) {
    auto cs = test::NewGarbageCS();
    cs->ScType = Type;
    cs->CPMaxI = I;
    cs->CPMaxJ = J;
    for (int i = 0; i < I; ++i)
        for (int j = 0; j < J; ++j) {
            cs->CP[i][j] = {i + j / 8.0, j - i / 16.0, (i * j % 7) / 4.0};
            cs->RP[i][j] = (3 * i + j) % 5 == 0 ? uint8_t(1 + (i + j) % 3) : 0;
        }
    return cs;
}

TEST(SimRecordsDigestTest, RecordsOfEveryTypeAndSizeKeepTheirBytes) {
    struct Case {
        TScType type;
        int I, J;
        uint64_t pd, balloon;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE, 3, 4, 0x925E699A23442D61ull, 0xA185A7751D69C120ull},
        {SCTYPE_SPHERE, 5, 5, 0x27F79796A13D3B04ull, 0x799A0EF4912B383Dull},
        {SCTYPE_SPHERE, 17, 9, 0xCA8AE75D93028503ull, 0x5ABAA595F53FC43Dull},
        {SCTYPE_SPHERE, 9, 17, 0xA77389F367D61135ull, 0x2A8871E98E16E03Full},
        {SCTYPE_SPHERE, 33, 33, 0xCBFE0EEA52249C37ull, 0xD05D50C87F340AB7ull},
        {SCTYPE_SPHERE, 257, 5, 0x65486698577602F2ull, 0xF12442A4952AE5E5ull},
        {SCTYPE_TORUS, 3, 3, 0x89661CB25DE63E9Cull, 0x4D4D03CCACFF246Dull},
        {SCTYPE_TORUS, 5, 5, 0x63D71C3B46443587ull, 0xEDB9756D46BDFC9Eull},
        {SCTYPE_TORUS, 17, 9, 0x2B9B06EFC9877B71ull, 0x9FB73E74AD79B552ull},
        {SCTYPE_TORUS, 9, 17, 0x439247A56B21C006ull, 0x87FA596DA32AE705ull},
        {SCTYPE_TORUS, 33, 33, 0x9770FF0AF312C124ull, 0x541E24A23E7FA97Dull},
        {SCTYPE_TORUS, 257, 5, 0x9B9877389E4E79B5ull, 0x445BF3B9CB121624ull},
        {SCTYPE_PLANE, 3, 2, 0x9F6F34103B2D668Full, 0xD1B8CE401FAECA82ull},
        {SCTYPE_PLANE, 5, 5, 0x89AD21063F09E02Full, 0x8178567FE6B51523ull},
        {SCTYPE_PLANE, 17, 9, 0xE4AFE159D1697FD8ull, 0xC99630D8AB98C172ull},
        {SCTYPE_PLANE, 9, 17, 0x042A6447B202AABFull, 0x124692BA463A8095ull},
        {SCTYPE_PLANE, 33, 33, 0x26EFBF4F89709F03ull, 0x3908E5F8BABBEF03ull},
        {SCTYPE_PLANE, 257, 5, 0xA937A2DE10A1A084ull, 0xEB2CA4EDD2D10EA4ull},
        {SCTYPE_CYLINDER, 3, 2, 0x4BF5FDB8E6644DD4ull, 0xF58CF574E941C32Dull},
        {SCTYPE_CYLINDER, 5, 5, 0xD242A50010ED3749ull, 0xE6A6818C2D7B6684ull},
        {SCTYPE_CYLINDER, 17, 9, 0x85F08BB3B4C25DD0ull, 0xE46F02F102416A0Bull},
        {SCTYPE_CYLINDER, 9, 17, 0xFED55C955203C3B6ull, 0xBB2A4FF1DB50C669ull},
        {SCTYPE_CYLINDER, 33, 33, 0x0DF9C50302BCF92Aull, 0x3D3D1B1923D1AF13ull},
        {SCTYPE_CYLINDER, 257, 5, 0x585319123963546Aull, 0x6057C7CE4873084Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", " << c.I << " x " << c.J);
        const auto cs = Shape(c.type, c.I, c.J);
        TRecords r;
        r.Build(*cs);
        EXPECT_EQ(r.PDDigest(), c.pd);
        EXPECT_EQ(r.BalloonDigest(), c.balloon);
        // Built again over full arrays: the old contents leave no trace.
        r.Build(*cs);
        EXPECT_EQ(r.PDDigest(), c.pd);
        EXPECT_EQ(r.BalloonDigest(), c.balloon);
    }
}

}  // namespace
}  // namespace quorin
