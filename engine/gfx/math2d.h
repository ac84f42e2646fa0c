// 2D geometry: sine and cosine tables by whole degree, the Polygon record and
// its moves, rotations and scalings (directly or through small matrices), its
// clipped outline, and three small matrix products. Draws with line.h.
#pragma once

#include <array>
#include <cstdint>

// One vertex, relative to the polygon's position.
struct Vertex2F {
    float x;
    float y;
};

// A 2D polygon. state 0: inactive. vlist holds num_verts vertices and is
// owned by the caller.
struct Polygon {
    int state;
    int num_verts;
    int x0;
    int y0;
    int color;
    Vertex2F* vlist;
};

// Row-major single-precision matrices; a point (x, y) multiplies as (x, y, 1).
struct Matrix3x3 {
    float M[3][3];
};
struct Matrix3x2 {
    float M[3][2];  // third row: translation
};
struct Matrix1x3 {
    float M[3];
};
struct Matrix1x2 {
    float M[2];
};

// Sines and cosines of whole degrees 0..360; zero until math_init_tables.
extern std::array<float, 361> sin_table;
extern std::array<float, 361> cos_table;

// Fills both tables (angle i * pi / 180 in single precision).
void math_init_tables();

// Moves the polygon's position. 0 for a null polygon, else 1.
int poly_translate(Polygon* poly, int dx, int dy);
// Rotates every vertex about the position by whole degrees (-360..360; a
// positive angle turns clockwise on screen; angles beyond are reduced modulo
// 360). 0 for a null polygon, else 1.
int poly_rotate(Polygon* poly, int angle);
// Scales every vertex. 0 for a null polygon, else 1.
int poly_scale(Polygon* poly, float sx, float sy);

// Draws the closed outline with the clipped lines into an 8-bit (16-bit)
// buffer, pitch in bytes. 0 when the polygon is inactive (or null, or has no
// vertices), else 1.
int poly_draw8(Polygon* poly, uint8_t* buffer, int pitch);
int poly_draw16(Polygon* poly, uint16_t* buffer, int pitch);

// The same transforms computed through a Matrix3x2. 0 for a null polygon.
int poly_translate_mat(Polygon* poly, int dx, int dy);
int poly_rotate_mat(Polygon* poly, int angle);
int poly_scale_mat(Polygon* poly, float sx, float sy);

// r = a x b. Returns 1.
int mat_mul_3x3(const Matrix3x3* a, const Matrix3x3* b, Matrix3x3* r);
// r = a x b for a row vector. Returns 1.
int mat_mul_1x3_3x3(const Matrix1x3* a, const Matrix3x3* b, Matrix1x3* r);
// r = (a0, a1, 1) x m. Returns 1.
int mat_mul_1x2_3x2(const Matrix1x2* a, const Matrix3x2* m, Matrix1x2* r);
// Stores the six values row by row. Returns 1.
int mat_init_3x2(Matrix3x2* m, float m00, float m01, float m10, float m11, float m20, float m21);

// Float to int by truncation toward zero, saturating beyond the int range
// (NaN gives 0), so out-of-range geometry never becomes undefined behaviour.
int math_trunc_int(float v);
