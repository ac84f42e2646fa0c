// 2D geometry: trig tables, polygon transforms and outlines, matrix products.
#include "engine/gfx/math2d.h"

#include <cmath>

#include "engine/gfx/line.h"

// Indexed by whole degrees 0 to 360 inclusive, so index 360 repeats 0. Both tables stay all zero
// until math_init_tables runs; a rotation before that sets every vertex to (0, 0).
std::array<float, 361> sin_table{};
std::array<float, 361> cos_table{};

namespace {

// Table index of a whole-degree angle: a negative angle has 360 added once,
// which covers -360..360; anything beyond is reduced modulo 360 so the tables
// are never indexed outside.
int angle_index(int angle) {
    // Examples: -30 becomes 330 here; -400 becomes -40, which the modulo below keeps at -40 and
    // then lifts to 320; 725 becomes 5. Exactly 360 is kept, since the tables have that entry.
    if (angle < 0) {
        angle += 360;
    }
    if (angle < 0 || angle > 360) {
        angle %= 360;
        if (angle < 0) {
            angle += 360;
        }
    }
    return angle;
}

// Screen position of vertex i: position plus vertex, summed in single
// precision and truncated.
int vertex_x(const Polygon* poly, int i) {
    return math_trunc_int(static_cast<float>(poly->x0) + poly->vlist[i].x);
}
int vertex_y(const Polygon* poly, int i) {
    return math_trunc_int(static_cast<float>(poly->y0) + poly->vlist[i].y);
}

template <typename Pixel, typename DrawLine>
int draw_outline(const Polygon* poly, Pixel* buffer, int pitch, DrawLine draw) {
    // A polygon whose state is 0 is not drawn, and the result is 0.
    if (poly == nullptr || poly->state == 0) {
        return 0;
    }
    const int n = poly->num_verts;
    if (n <= 0 || poly->vlist == nullptr) {
        return 0;
    }
    // With one vertex this loop is skipped and the closing edge below draws that vertex as a
    // single pixel, if it lies inside the clip rectangle.
    for (int i = 0; i < n - 1; ++i) {
        draw(vertex_x(poly, i), vertex_y(poly, i), vertex_x(poly, i + 1), vertex_y(poly, i + 1),
             poly->color, buffer, pitch);
    }
    // The closing edge runs from the first vertex to the last.
    draw(vertex_x(poly, 0), vertex_y(poly, 0), vertex_x(poly, n - 1), vertex_y(poly, n - 1),
         poly->color, buffer, pitch);
    return 1;
}

// Replaces every vertex by (x, y, 1) x m.
void transform_vertices(Polygon* poly, const Matrix3x2& m) {
    // A null vertex list leaves the polygon unchanged; the calling transforms still return 1.
    for (int i = 0; poly->vlist != nullptr && i < poly->num_verts; ++i) {
        const Matrix1x2 in{{poly->vlist[i].x, poly->vlist[i].y}};
        Matrix1x2 out{};
        mat_mul_1x2_3x2(&in, &m, &out);
        poly->vlist[i].x = out.M[0];
        poly->vlist[i].y = out.M[1];
    }
}

}  // namespace

int math_trunc_int(float v) {
    // NaN is the only value that is not equal to itself, so it gives 0. Values outside the int
    // range are clamped. Others truncate toward zero: 3.9 gives 3, -3.9 gives -3.
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int>(v);
}

void math_init_tables() {
    const float pi = 3.1415927f;
    const float half_turn = 180.0f;
    // Angles are converted to radians in single precision; only sin and cos themselves run in
    // double.
    for (int i = 0; i <= 360; ++i) {
        const float radians = static_cast<float>(i) * pi / half_turn;
        sin_table[i] = static_cast<float>(std::sin(static_cast<double>(radians)));
        cos_table[i] = static_cast<float>(std::cos(static_cast<double>(radians)));
    }
}

int poly_translate(Polygon* poly, int dx, int dy) {
    if (poly == nullptr) {
        return 0;
    }
    // Only the position moves. Vertices are offsets from it, so rotation and scaling act about
    // (x0, y0).
    poly->x0 += dx;
    poly->y0 += dy;
    return 1;
}

int poly_rotate(Polygon* poly, int angle) {
    if (poly == nullptr) {
        return 0;
    }
    const int a = angle_index(angle);
    const float c = cos_table[a];
    const float s = sin_table[a];
    for (int i = 0; poly->vlist != nullptr && i < poly->num_verts; ++i) {
        const float x = poly->vlist[i].x;
        const float y = poly->vlist[i].y;
        // Rows grow downward in the buffer, so a positive angle turns clockwise on screen: at 90
        // degrees, (1, 0) becomes (0, 1), one row lower.
        poly->vlist[i].x = x * c - y * s;
        poly->vlist[i].y = x * s + y * c;
    }
    return 1;
}

int poly_scale(Polygon* poly, float sx, float sy) {
    if (poly == nullptr) {
        return 0;
    }
    for (int i = 0; poly->vlist != nullptr && i < poly->num_verts; ++i) {
        poly->vlist[i].x *= sx;
        poly->vlist[i].y *= sy;
    }
    return 1;
}

int poly_draw8(Polygon* poly, uint8_t* buffer, int pitch) {
    // Edges go through the clipping line drawer, so vertices may lie off screen, but the clip
    // rectangle must fit inside buffer.
    return draw_outline(poly, buffer, pitch, draw_clip_line8);
}

int poly_draw16(Polygon* poly, uint16_t* buffer, int pitch) {
    return draw_outline(poly, buffer, pitch, draw_clip_line16);
}

int poly_translate_mat(Polygon* poly, int dx, int dy) {
    if (poly == nullptr) {
        return 0;
    }
    Matrix3x2 m{};
    mat_init_3x2(&m, 1.0f, 0.0f, 0.0f, 1.0f, static_cast<float>(dx), static_cast<float>(dy));
    // The position goes through float and back, so coordinates beyond 2^24 can lose precision
    // before truncation; poly_translate does not.
    const Matrix1x2 in{{static_cast<float>(poly->x0), static_cast<float>(poly->y0)}};
    Matrix1x2 out{};
    mat_mul_1x2_3x2(&in, &m, &out);
    poly->x0 = math_trunc_int(out.M[0]);
    poly->y0 = math_trunc_int(out.M[1]);
    return 1;
}

int poly_rotate_mat(Polygon* poly, int angle) {
    if (poly == nullptr) {
        return 0;
    }
    const int a = angle_index(angle);
    Matrix3x2 m{};
    // Row vector (x, y) times this matrix gives x*c - y*s and x*s + y*c, the same result as
    // poly_rotate.
    mat_init_3x2(&m, cos_table[a], sin_table[a], -sin_table[a], cos_table[a], 0.0f, 0.0f);
    transform_vertices(poly, m);
    return 1;
}

int poly_scale_mat(Polygon* poly, float sx, float sy) {
    if (poly == nullptr) {
        return 0;
    }
    Matrix3x2 m{};
    mat_init_3x2(&m, sx, 0.0f, 0.0f, sy, 0.0f, 0.0f);
    transform_vertices(poly, m);
    return 1;
}

int mat_mul_3x3(const Matrix3x3* a, const Matrix3x3* b, Matrix3x3* r) {
    // Through a temporary so that r may be a or b.
    Matrix3x3 out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Row-major product: entry (i, j) is the sum over k of a[i][k] * b[k][j]. All three
            // pointers must be valid.
            float sum = a->M[i][0] * b->M[0][j];
            for (int k = 1; k < 3; ++k) {
                sum += a->M[i][k] * b->M[k][j];
            }
            out.M[i][j] = sum;
        }
    }
    *r = out;
    return 1;
}

int mat_mul_1x3_3x3(const Matrix1x3* a, const Matrix3x3* b, Matrix1x3* r) {
    Matrix1x3 out{};
    for (int i = 0; i < 3; ++i) {
        // Row vector times matrix: element i is the sum over j of a[j] * b[j][i].
        float sum = a->M[0] * b->M[0][i];
        for (int j = 1; j < 3; ++j) {
            sum += a->M[j] * b->M[j][i];
        }
        out.M[i] = sum;
    }
    *r = out;
    return 1;
}

int mat_mul_1x2_3x2(const Matrix1x2* a, const Matrix3x2* m, Matrix1x2* r) {
    Matrix1x2 out{};
    for (int i = 0; i < 2; ++i) {
        float sum = a->M[0] * m->M[0][i];
        sum += a->M[1] * m->M[1][i];
        // The vector counts as (x, y, 1), so row 2 adds a translation: (2, 3) with row 2 set to
        // (dx, dy) and an identity top part gives (2 + dx, 3 + dy).
        sum += m->M[2][i];
        out.M[i] = sum;
    }
    *r = out;
    return 1;
}

int mat_init_3x2(Matrix3x2* m, float m00, float m01, float m10, float m11, float m20, float m21) {
    // Arguments fill the matrix row by row; m20 and m21 form the translation row.
    m->M[0][0] = m00;
    m->M[0][1] = m01;
    m->M[1][0] = m10;
    m->M[1][1] = m11;
    m->M[2][0] = m20;
    m->M[2][1] = m21;
    return 1;
}
