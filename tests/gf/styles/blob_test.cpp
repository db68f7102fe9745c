/*
 * Edits blobs of database rows through an OLE server and checks what a Gridform writes back,
 * paints or reports. The fixture fills a table with two null photos, opens a form on it and
 * retrieves. The server is a command named in the profile, and its answer arrives later, so tests
 * start the edit, wait for the modified count and then update. The last test takes a saved object
 * stream alone, without a window.
 */
#include "gf/data/interface.h"
#include "gf/window/ole_object.h"
#include "platform/gdi/picture.h"
#include "platform/kernel/profile.h"
#include "platform/ole/ole.h"
#include "styles_fixture.h"
#include "support/test_database.h"

#include <thread>

namespace kv::test {
namespace {

class Blobs : public StylesTest {
protected:
    Blobs()
    {
        database.run("create table staff (name varchar(12) primary key, photo blob);"
                     "insert into staff values ('Ann', null), ('O''Hara', null)");
        open(R"(release 3; gridform(units=1) detail(height=50)
            table(column=(type=char(12) key=yes update=yes name=name dbname="staff.name")
                column=(type=blob name=photo dbname="staff.photo")
                retrieve="select name from staff order by name" update="staff"))"
            + placed("column(id=1", 0, 0, 90)
            + R"(tableblob(band=detail id=2 x="100" y="2" width="80" height="40" table="staff"
                keyclause="name = :name and ':name' <> :#1" oleclass="Paint" clientname="'$(touch x) ' + name"))");
        GFSETTRANS(window, session.get());
        SendMessage(window, GFM_RETRIEVE);
    }

    ~Blobs() override
    {
        // This body runs before the members are destroyed, so the window goes while the session it
        // was given still exists.
        DestroyWindow(window);
        WriteProfileString("embedding", std::nullopt, std::nullopt);
    }

    // The server replaces whatever it is given by a blue picture.
    void edit_in_server(int row)
    {
        write_file("blue.bmp", encode_bmp(Surface({4, 4}, to_pixel(RGB(0, 0, 255)))));
        WriteProfileString("embedding", "Paint", "bmp,cp blue.bmp");
        ASSERT_EQ(GFOLEACTIVATEITEM(window, row, 2, 0), 0);
    }

    void wait_for_server()
    {
        // Gives up after 2000 turns of 10 ms, about 20 seconds, without failing by itself.
        for (int tries = 0; tries < 2000 && SendMessage(window, GFM_MODIFIED_COUNT) == 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ui().settle();
        }
    }

    TestDatabase database;
    DbiSessionPtr session = database.connect();
};

TEST_F(Blobs, AnEditedObjectSurvivesUpdateThoughItsRowHasMoved)
{
    edit_in_server(2);
    // O'Hara is row 2 when the server starts and row 3 when it answers, so the answer has to
    // follow the row, not its number.
    SendMessage(window, GFM_INSERT_ROW, 0, 1);
    wait_for_server();
    ASSERT_EQ(SendMessage(window, GFM_UPDATE), 0);
    EXPECT_EQ(database.rows("select name from staff where photo is not null"), std::vector<std::string>{"O'Hara"});

    // Two rows, not three: the inserted row was left empty and is not written.
    ASSERT_EQ(SendMessage(window, GFM_RETRIEVE), 2);
    ui().settle();
    ui().screenshot("gridform_ole", window);
    // Bands are 50 high, so y 70 is 20 into row 2, inside O'Hara's picture; y 20 is the same spot
    // in Ann's row.
    EXPECT_EQ(ui().pixel(window, {140, 70}), RGB(0, 0, 255));
    EXPECT_NE(ui().pixel(window, {140, 20}), RGB(0, 0, 255));
}

TEST_F(Blobs, UpdateFailsWhenTheRowIsGone)
{
    edit_in_server(1);
    wait_for_server();
    database.run("delete from staff");
    host->on(GFN_DBERROR, [&] { GFSETRC(window, 1); });
    EXPECT_EQ(SendMessage(window, GFM_UPDATE), -1);
}

TEST_F(Blobs, AnObjectThatCannotBeTakenBackIsReportedAndLeftAsItWas)
{
    // The command deletes the file it is given, so there is nothing to read back.
    WriteProfileString("embedding", "Paint", "bmp,rm");
    ASSERT_EQ(GFOLEACTIVATEITEM(window, 2, 2, 0), 0);
    HWND dialog{};
    for (int tries = 0; tries < 2000 && !(dialog = ui().find("Gridform Error")); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ui().settle();
    }
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(ui().find("Server failed to render native data."));
    ui().press(VK_RETURN);
    EXPECT_EQ(SendMessage(window, GFM_MODIFIED_COUNT), 0);
    EXPECT_EQ(SendMessage(window, GFM_UPDATE), 0);
    EXPECT_TRUE(database.rows("select name from staff where photo is not null").empty());
}

TEST_F(Blobs, WithoutAServerTheUserIsTold)
{
    int result = 0;
    // The call returns after the box is answered, so the result is read once Escape is pressed.
    ui().start([&] { result = GFOLEACTIVATEITEM(window, 1, 2, 0); });
    EXPECT_TRUE(ui().find("Server is not registered in regestation data base."));
    ui().press(VK_ESCAPE);
    EXPECT_EQ(result, -1);
}

TEST(OleStream, ATruncatedOneIsRefused)
{
    const std::string stream = OleSaveToStream({"Sheet", "cells"});
    OleObject object;
    // The bound is the first length that holds the whole of "cells"; each shorter one has to be
    // refused.
    for (size_t length = 0; length < stream.find("cells") + 5; ++length)
        EXPECT_EQ(OleLoadFromStream(stream.substr(0, length), object), OLE_ERROR_STREAM);
    ASSERT_EQ(OleLoadFromStream(stream, object), OLE_OK);
    EXPECT_EQ(object.class_name + object.native, "Sheetcells");
}

} // namespace
} // namespace kv::test
