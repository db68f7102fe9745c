// The layout checks that every dialog of the census is held to, wherever it opens: on the screen of the size that
// the test driver shows, its controls inside it and apart, its texts and rows whole, its fields named by a label with
// a letter, and Tab going through it as the eye reads. Each dialog held is saved as a screenshot in one folder
// (screenshots/FOLDER/ in the build folder), with the button that Enter presses listed beside it in index.txt, for
// people to look at.
#pragma once

#include "census/census_walk.h"

#include <gtest/gtest.h>

#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

// "1024x768".
std::string size_name(SIZE size);

// A painter context on a screen of the size that the test driver shows, whose dialogs a test holds to the checks.
struct LayoutCase {
    CensusPainter painter;
    SIZE screen;
};
void PrintTo(const LayoutCase& given, std::ostream* out);
// Each of the painter contexts on a screen of 1024x768, then each on one of 800x600.
std::vector<LayoutCase> layout_cases(const std::vector<CensusPainter>& painters);
// "window_about_800x600", the name of a case's test.
std::string layout_case_name(const testing::TestParamInfo<LayoutCase>& info);

// The screen is measured as the first window is made, so a test's walk is made after the fixture sets it.
class DialogLayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    DialogLayoutTest() { set_driven_screen(GetParam().screen); }
};

class DialogLayoutSheet {
public:
    DialogLayoutSheet(std::string folder, SIZE screen)
        : folder_(std::move(folder))
        , screen_(screen)
    {
    }
    // Writes the index of the dialogs held.
    ~DialogLayoutSheet();
    DialogLayoutSheet(const DialogLayoutSheet&) = delete;
    DialogLayoutSheet& operator=(const DialogLayoutSheet&) = delete;

    // Saves the dialog that `name` opened, lists it and adds a failure for each fault of its layout.
    void hold(SampleEnvironment& env, HWND dialog, const std::string& name);
    int dialogs() const { return dialogs_; }

private:
    std::string folder_;
    SIZE screen_;
    std::ostringstream index_;
    int dialogs_ = 0;
};

} // namespace kv::test
