// A shared library for scripts to call. Its names are in mixed case, as the scripts' are not.
#include <cstdint>
#include <cstring>

extern "C" {

// With natural alignment weight sits at offset 8 and x at 16, so the size is 24; a caller that
// packs the members tighter reads the wrong bytes.
struct Point {
    char tag;
    double weight;
    std::int16_t x;
};

struct Parcel {
    std::int16_t count;
    Point points[2];
    const char* label;
    char code[3];
    float ratio;
};

double MixNumbers(std::int16_t a, std::uint16_t b, std::int32_t c, double real, double decimal)
{
    return a + b + c + real + decimal;
}

// The length is taken before label is replaced: a parcel labelled "box" returns 3 and comes back
// holding a literal that must not be freed.
std::int32_t StampParcel(Parcel* parcel)
{
    const auto length = static_cast<std::int32_t>(std::strlen(parcel->label));
    parcel->count += parcel->points[1].x;
    parcel->points[1].weight *= 2;
    parcel->label = "stamped";
    parcel->code[2] = parcel->code[0];
    parcel->ratio = 0.5F;
    return length;
}

// text needs four bytes, and decimal and array[0] must be set beforehand, since they are read.
void FillIn(std::int16_t* number, double* decimal, char* text, std::int32_t* array)
{
    *number = -3;
    *decimal += 0.25;
    std::strcpy(text, "new");
    array[1] = array[0] + 1;
}

std::int16_t Truthy()
{
    return 2;
}

void* Nothing()
{
    return nullptr;
}
}
