// Saving and loading compiled Gridforms.
#include "definition_fixture.h"
#include "gf/definition/data.h"
#include "library/library.h"
#include "platform/kernel/text.h"

namespace kv::test {
namespace {

// The answer to every attribute of the Gridform and of its objects.
std::string all_answers(GfInstance& gf)
{
    // The Gridform is asked under the name gridform and each object under its own name, so an
    // object without a name has to be given one before this is called.
    std::vector<std::string> targets{"gridform"};
    for (const GfObjectRef& object : gf_objects(gf))
        targets.push_back(object->name);
    std::string answers;
    for (const std::string& target : targets) {
        // Describe answers target.attributes with a tab-separated list of keywords, which then
        // serve as the requests. The result depends on the order of objects and keywords as well
        // as on the values.
        const std::string keywords = gf_describe(gf, target + ".attributes");
        for (std::string_view keyword : split(keywords, '\t'))
            answers += gf_describe(gf, target + "." + std::string(keyword)) + "\n";
    }
    return answers;
}

// Where each block's bytes start, by block number.
std::vector<size_t> block_offsets(const Bytes& image)
{
    // An image starts with eight bytes of magic and a 32-bit block count. Blocks are numbered from
    // 1, so the vector has one entry more than there are blocks, and entry 0 stays 0.
    ByteReader in(image);
    in.skip(8);
    std::vector<size_t> offsets(in.u32() + 1);
    for (size_t number = 1; number < offsets.size(); ++number) {
        // A 16-bit length precedes each block's bytes and the offset is taken after it, so
        // neighbouring offsets differ by the block's length plus 2.
        const size_t length = in.u16();
        offsets[number] = in.position();
        in.skip(length);
    }
    return offsets;
}

TEST(GridformImage, LoadsWhatWasSaved)
{
    const GfHandle gf = every_clause();
    const Bytes image = gf_write_image(*gf).value();
    EXPECT_EQ(text_of(image).substr(0, 8), "DAV03.00");

    const GfHandle loaded = GFLOADMEMORY(image);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(gf_write_image(*loaded), image);
    EXPECT_EQ(all_answers(*loaded), all_answers(*gf));
    EXPECT_EQ(gf_find_object(*loaded, "title")->color, gf_find_object(*loaded, "subtitle")->color);
    EXPECT_EQ(gf_find_object(*loaded, "note")->compute_expr->expr->operands.size(), 4u);
    EXPECT_EQ(loaded->table.column(12).object, gf_find_object(*loaded, "portrait"));

    for (const char* file : {"tests/gf/definition/painted.srd", "tests/gf/definition/first_release.srd"}) {
        const GfHandle other = compile_gridform(read_file(source_path(file)));
        gf_describe(*other, "gridform.objects"); // names the objects that have none
        // Naming has to come before saving, so that the image and the Gridform it is compared with
        // answer under the same names.
        const Bytes saved = gf_write_image(*other).value();
        const GfHandle again = GFLOADMEMORY(saved);
        ASSERT_TRUE(again) << file;
        EXPECT_EQ(gf_write_image(*again), saved) << file;
        EXPECT_EQ(all_answers(*again), all_answers(*other)) << file;
        EXPECT_EQ(gf_write_source(*again), gf_write_source(*other)) << file;
    }
}

// Libraries hold images that earlier builds wrote. The stored one is of every_clause.srd; should the compiler
// come to build that source differently, save the image anew, and only then.
TEST(GridformImage, LoadsAnImageThatWasStoredEarlier)
{
    const std::string stored = read_file(source_path("tests/gf/definition/every_clause.gfo"));
    const GfHandle loaded = GFLOADMEMORY(bytes_of(stored));
    ASSERT_TRUE(loaded);
    // Equality with the stored bytes catches a change of layout that reader and writer make
    // together, which a save and load within one build would not show.
    EXPECT_EQ(text_of(gf_write_image(*loaded).value()), stored);
    EXPECT_EQ(all_answers(*loaded), all_answers(*every_clause()));
}

TEST(GridformImage, KeepsTheStoredLayout)
{
    const Bytes image = gf_write_image(*compile_gridform("release 3; detail(height=258) table()")).value();
    const std::vector<size_t> offsets = block_offsets(image);
    ASSERT_EQ(offsets.size(), 7u); // the instance, four bands, the data
    // 680 is the length of the first block; the 2 is the length field in front of the second.
    EXPECT_EQ(offsets[2] - offsets[1], 680u + 2);
    EXPECT_EQ(image[offsets[1] + 36], 4); // the detail band comes after header and footer
    // 258 is 2 + 1 * 256, so the two bytes differ and a swapped byte order would show.
    EXPECT_EQ(image[offsets[4]] + 256 * image[offsets[4] + 1], 258);
    // Nothing follows the last block, so the rest of the image from its start is its length.
    EXPECT_EQ(image.size() - offsets[6], 239u + 58);
}

TEST(GridformImage, RefusesADamagedOne)
{
    const Bytes image =
        gf_write_image(*compile_gridform(R"(release 3; table(column=(type=number name=n dbname="n") filter="n > 1"))"))
            .value();
    const std::vector<size_t> block = block_offsets(image);
    const size_t data = block[6], comparison = block[9], column = block[10];
    // The offsets below rest on this order of blocks. If block 10 is no longer the column operand,
    // the test stops here instead of damaging some other byte.
    ASSERT_EQ(image[column], static_cast<int>(GfOp::NumberColumn));

    // Each entry overwrites one byte. The magic becomes DAV02.00; 0x7F in the high byte of the
    // count claims over two billion blocks; the cycle makes block 9 its own operand; operand 0
    // names no block, as numbers start at 1; and column 2 does not exist in a table of one column.
    const std::tuple<const char*, size_t, uint8_t> damage[] = {
        {"magic", 4, '2'},
        {"block count", 11, 0x7F},
        {"reference beyond the last block", block[1] + 24, 200},
        {"band used twice", block[1] + 32, 2},
        {"column count", data + 206, 3},
        {"column type", data + 239 + 58 + 52, 99},
        {"op-code", comparison, 167},
        {"cycle", comparison + 4, 9},
        {"missing operand", comparison + 8, 0},
        {"column number", column + 4, 2},
    };
    for (const auto& [what, offset, byte] : damage) {
        Bytes damaged = image;
        damaged[offset] = byte;
        EXPECT_FALSE(GFLOADMEMORY(damaged)) << what;
    }
    // Twelve bytes are the magic and the count with no block after them; the last size cuts a
    // single byte off the final block.
    for (size_t size : {size_t{0}, size_t{12}, image.size() - 1})
        EXPECT_FALSE(GFLOADMEMORY(ByteSpan(image).first(size))) << size;
}

TEST(GridformImage, FailsRatherThanLoseRowsOrText)
{
    const GfHandle gf = compile_gridform(R"(release 3; table(column=(type=number name=n dbname="n")))");
    // The loop includes 16000, which makes 16001 rows, one more than a save accepts.
    for (int row = 0; row <= 16000; ++row)
        gf->data->stored_rows.push_back(gf->data->rows->make_row(1));
    EXPECT_FALSE(GFSAVEFILE(*gf, "many.gfo"));
    // The refused save leaves the rows in memory: the data syntax still has five characters for
    // each and seven besides.
    EXPECT_EQ(gf_describe(*gf, "gridform.syntax.data").size(), 16001u * 5 + 7);

    gf->data->stored_rows.pop_back();
    ASSERT_TRUE(GFSAVEFILE(*gf, "many.gfo"));
    gf->message_title = std::string(65535, 'x');
    EXPECT_FALSE(GFSAVEFILE(*gf, "many.gfo"));
    // The refused save did not touch the file either: it still loads with the 16000 rows of the
    // save before.
    EXPECT_EQ(GFLOADLIBRARY({}, "many.gfo", nullptr)->data->stored_rows.size(), 16000u);
}

TEST(GridformImage, ComesFromTheFirstLibraryThatHasIt)
{
    const std::vector<std::string> libraries{"Missing.kvl", "Empty.kvl", "First.kvl", "Second.kvl"};
    // Starting at 1 leaves Missing.kvl uncreated, so the search has to pass a library that does
    // not exist and then one without the entry.
    for (size_t index = 1; index < libraries.size(); ++index)
        ASSERT_EQ(LMI_CREATE_LIBRARY(libraries[index]), LmiResult::ok);
    ASSERT_TRUE(GFSAVELIBRARY(*compile_gridform("release 3; gridform(color=1) table()"), "First.kvl", "d_one.gfo"));
    ASSERT_TRUE(GFSAVELIBRARY(*compile_gridform("release 3; gridform(color=2) table()"), "Second.kvl", "d_one.gfo"));

    const GfHandle loaded = GFLOADLIBRARY(libraries, "d_one", nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->background_color, 1);
    // The loaded Gridform keeps the whole list it was searched in, not just the library that had
    // it.
    EXPECT_EQ(loaded->library_list, libraries);
    EXPECT_FALSE(GFLOADLIBRARY(libraries, "d_two", nullptr));
}

} // namespace
} // namespace kv::test
