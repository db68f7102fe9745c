// The layout checks that every dialog of the census is held to, wherever it opens: on the screen of the size that
// the test driver shows, its controls inside it and apart, its texts and rows whole, its fields named by a label with
// a letter, and Tab going through it as the eye reads. Each dialog held is saved as a screenshot in one folder
// (screenshots/FOLDER/ in the build folder), with the button that Enter presses listed beside it in index.txt, for
// people to look at.
#pragma once

#include "census/census_fixture.h"

#include <sstream>
#include <string>

namespace kv::test {

// "1024x768".
std::string size_name(SIZE size);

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
