/*
 * Evaluates real spherical harmonics up to a compile-time order without calling any trigonometric
 * function. For each m, it takes the sectoral factor times the cosine or sine part of (u + i v)^m,
 * then climbs in degree l with a three-term recurrence in w. writeSphericalHarmonics copies the
 * result into a caller's vector, and orders 0 and 1 are written out by hand.
 * getSphericalHarmonicsFunction maps a runtime order from 0 to 7 to one of these writers, whose
 * templates are instantiated explicitly here.
 */
#include "engine/SphericalHarmonics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessaline
{

namespace
{
    constexpr double degreeZero = 0.28209479177387814;
    constexpr double degreeOne = 0.4886025119029199;

    // N(m, m) (-1)^m (2m - 1)!!: the sectoral factors, Condon-Shortley sign included.
    constexpr double sectoralFactors[] = { degreeZero, -degreeOne, 0.5462742152960396, -0.5900435899266434,
                                           0.6258357354491761, -0.6563820568401701, 0.6831841051919142,
                                           -0.7071627325245962 };

    double recurrenceA (int l, int m)
    {
        // Callers always pass l of at least m + 2, so l² − m² is never zero. For l = 2 and m = 0
        // this gives sqrt(15 / 4) ≈ 1.936.
        return std::sqrt ((4.0 * l * l - 1.0) / double (l * l - m * m));
    }

    double recurrenceB (int l, int m)
    {
        // For l = 2 and m = 0 this is −sqrt(1 · 5 / (1 · 4)) ≈ −1.118. Combined with the terms
        // above, degree 2 becomes 0.282 · (1.936 · sqrt 3 · w² − 1.118) ≈ 0.946 w² − 0.315.
        return -std::sqrt (double ((l - 1) * (l - 1) - m * m) * (2.0 * l + 1.0)
                           / ((2.0 * l - 3.0) * double (l * l - m * m)));
    }
}

template <int order>
std::array<double, size_t ((order + 1) * (order + 1))> evaluateSphericalHarmonics (double u, double v, double w)
{
    std::array<double, size_t ((order + 1) * (order + 1))> out {};

    // cosine and sine parts of (u + i v)^m
    double c = 1.0, s = 0.0;

    const auto store = [&] (int l, int m, double factor)
    {
        // Uses ACN indexing: the cosine part goes to l(l + 1) + m and the sine part to l(l + 1) −
        // m. For l = 1 and m = 1, the centre is 2, the cosine goes to index 3 and the sine to
        // index 1.
        const auto centre = l * (l + 1);

        if (m == 0)
        {
            out[(size_t) centre] = factor;
            return;
        }

        out[(size_t) (centre + m)] = factor * c;
        out[(size_t) (centre - m)] = factor * s;
    };

    for (int m = 0; m <= order; ++m)
    {
        // While loop m runs, c and s still hold (u + i v)^m, because they advance only at the end
        // of the iteration.
        auto older = sectoralFactors[m];
        store (m, m, older);

        if (m < order)
        {
            // The first step off the sectoral term needs only the degree just below, since there
            // is no degree m − 1 term for this m.
            auto previous = std::sqrt (2.0 * m + 3.0) * w * older;
            store (m + 1, m, previous);

            for (int l = m + 2; l <= order; ++l)
            {
                const auto next = recurrenceA (l, m) * w * previous + recurrenceB (l, m) * older;
                store (l, m, next);
                // Slides the window along: older takes the old previous, and previous takes the
                // new value.
                older = std::exchange (previous, next);
            }
        }

        // Multiplies by (u + i v) for the next m: starting from c = 1 and s = 0, this gives c = u
        // and s = v.
        const auto nextC = u * c - v * s;
        s = u * s + v * c;
        c = nextC;
    }

    return out;
}

template <int order>
void writeSphericalHarmonics (double u, double v, double w, std::vector<double>& out)
{
    const auto values = evaluateSphericalHarmonics<order> (u, v, w);
    // Copies (order + 1)² values, so out must already hold at least that many.
    std::copy (values.begin(), values.end(), out.begin());
}

template <>
void writeSphericalHarmonics<0> (double, double, double, std::vector<double>& out)
{
    // Degree 0 does not depend on direction, so the coordinates are ignored.
    out[0] = degreeZero;
}

template <>
void writeSphericalHarmonics<1> (double u, double v, double w, std::vector<double>& out)
{
    out[0] = degreeZero;
    // These are the values the general loop gives at m = 1: the sectoral factor −degreeOne times s
    // = v at index 1 and times c = u at index 3.
    out[1] = -degreeOne * v;
    out[2] = degreeOne * w;
    out[3] = -degreeOne * u;
}

template std::array<double, 9> evaluateSphericalHarmonics<2> (double, double, double);
template std::array<double, 16> evaluateSphericalHarmonics<3> (double, double, double);
template std::array<double, 25> evaluateSphericalHarmonics<4> (double, double, double);
template std::array<double, 36> evaluateSphericalHarmonics<5> (double, double, double);
template std::array<double, 49> evaluateSphericalHarmonics<6> (double, double, double);
template std::array<double, 64> evaluateSphericalHarmonics<7> (double, double, double);

template void writeSphericalHarmonics<2> (double, double, double, std::vector<double>&);
template void writeSphericalHarmonics<3> (double, double, double, std::vector<double>&);
template void writeSphericalHarmonics<4> (double, double, double, std::vector<double>&);
template void writeSphericalHarmonics<5> (double, double, double, std::vector<double>&);
template void writeSphericalHarmonics<6> (double, double, double, std::vector<double>&);
template void writeSphericalHarmonics<7> (double, double, double, std::vector<double>&);

SphericalHarmonicsFunction* getSphericalHarmonicsFunction (int order)
{
    switch (order)
    {
        case 0: return &writeSphericalHarmonics<0>;
        case 1: return &writeSphericalHarmonics<1>;
        case 2: return &writeSphericalHarmonics<2>;
        case 3: return &writeSphericalHarmonics<3>;
        case 4: return &writeSphericalHarmonics<4>;
        case 5: return &writeSphericalHarmonics<5>;
        case 6: return &writeSphericalHarmonics<6>;
        case 7: return &writeSphericalHarmonics<7>;
        // Negative orders and orders above 7 have no writer.
        default: return nullptr;
    }
}

} // namespace tessaline
