/*
 * Tests the file-dialog layer in two ways: FileDialogNameFilters turns "caption|patterns" pairs
 * into Qt filter strings, and TOpenDialog::Execute either asks a handler set with
 * SetFileDialogHandler or opens the real QFileDialog. The real-dialog tests drive that dialog from
 * a WhileModal callback while Execute blocks. Listed waits for the dialog to read its folder, and
 * TypeNames types names and accepts, as a user would. The fixture clears the handler after each
 * test, so one test's handler never answers another test's dialog.
 */
#include "platform/forms/Dialogs.h"

#include <chrono>
#include <thread>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhileModal.h"

using forms::FileDialogNameFilters;
using forms::TOpenDialog;
using testing_support::TempDir;
using testing_support::WhileModal;
using testing_support::WriteFile;

namespace {

using V = std::vector<std::string>;

TEST(FileDialogNameFilters, PairsBecomeCaptionsWithTheirPatternsInParentheses) {
    EXPECT_EQ(FileDialogNameFilters(""), V{});
    // A caption is kept as written, even when it already holds parentheses, and its patterns are
    // appended in a second pair.
    EXPECT_EQ(FileDialogNameFilters("Bmp Files(*.bmp)|*.bmp|Jpg Files(*.jpg)|*.jpg"),
              (V{"Bmp Files(*.bmp) (*.bmp)", "Jpg Files(*.jpg) (*.jpg)"}));
    // Empty patterns between semicolons are dropped, and the remaining ones are joined by spaces:
    // "*.avi;;*.mp3;" gives "*.avi *.mp3".
    EXPECT_EQ(FileDialogNameFilters("Media|*.avi;;*.mp3;"), V{"Media (*.avi *.mp3)"});
    EXPECT_EQ(FileDialogNameFilters("Media|*.avi|Lonely"), V{"Media (*.avi)"}); // a caption without patterns
}

class FileDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::EnsureQApplication(); }
    // Without this reset, a handler captured by reference in a finished test would still answer,
    // and later tests would never reach the real dialog.
    void TearDown() override { forms::SetFileDialogHandler(nullptr); }
};

TEST_F(FileDialogTest, AHandlerAnswersInsteadOfTheUser) {
    int asked = 0;
    // The handler stands in for the user: it fills Files and FileName itself and returns true,
    // which Execute reports as an accepted dialog.
    forms::SetFileDialogHandler([&](TOpenDialog& Dialog) {
        ++asked;
        EXPECT_EQ(Dialog.Filter, "Media|*.avi");
        Dialog.Files.Add("/m/a.avi");
        Dialog.FileName = "/m/a.avi";
        return true;
    });
    TOpenDialog dialog;
    dialog.Filter = "Media|*.avi";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.FileName, "/m/a.avi");
    // A handler that returns false makes Execute report a cancel.
    forms::SetFileDialogHandler([](TOpenDialog&) { return false; });
    EXPECT_FALSE(dialog.Execute());
}

// The names the dialog lists in its folder, once it has read at least AtLeast of them.
QStringList Listed(QFileDialog* Dialog, int AtLeast = 2) {
    auto* view = Dialog->findChild<QAbstractItemView*>("listView");
    // A one-entry marker list makes the comparison fail visibly instead of dereferencing a null
    // view.
    if (view == nullptr || view->model() == nullptr)
        return {"no view"};
    QStringList names;
    // The model reads the folder asynchronously, so this polls with event processing for up to ten
    // seconds; after the deadline it returns whatever it has read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents();
        const QModelIndex root = view->rootIndex();
        // Rows are read afresh on each pass because the model fills in while events run.
        names.clear();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
        if (names.size() >= AtLeast)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Sorting keeps the result independent of the model's row order.
    names.sort();
    return names;
}

TEST_F(FileDialogTest, TheRealDialogMatchesNamesWithoutRegardToCaseAndGivesEveryChosenFile) {
    TempDir dir;
    for (const char* name : {"CLIP.AVI", "song.Mp3", "notes.txt"})
        WriteFile(dir.File(name), "x");
    TOpenDialog dialog;
    dialog.Filter = "Media|*.avi;*.mp3|All Files(*.*)|*.*";
    dialog.Options = forms::ofAllowMultiSelect;
    dialog.InitialDir = dir.Path();
    QStringList listed;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    WhileModal modal([&](QWidget* shown) {
        auto* fileDialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(fileDialog, nullptr);
        filters = fileDialog->nameFilters();
        mode = fileDialog->fileMode();
        // Only two of the three files pass the Media filter: notes.txt is left out, and the upper-
        // and mixed-case extensions still match.
        listed = Listed(fileDialog);
        // As a user types two names.
        auto* edit = fileDialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // Quoted names separated by spaces are how QFileDialog takes several names at once.
        edit->setText("\"CLIP.AVI\" \"song.Mp3\"");
        static_cast<QDialog*>(fileDialog)->accept(); // QFileDialog hides its accept()
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(modal.Ran());
    EXPECT_EQ(filters, (QStringList{"Media (*.avi *.mp3)", "All Files(*.*) (*.*)"}));
    // ofAllowMultiSelect opens the dialog in ExistingFiles mode.
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(listed, (QStringList{"CLIP.AVI", "song.Mp3"}));
    EXPECT_EQ(dialog.Files.Items(), (V{dir.File("CLIP.AVI"), dir.File("song.Mp3")}));
    // FileName is the first of the chosen files.
    EXPECT_EQ(dialog.FileName, dir.File("CLIP.AVI"));
}

// Types Names into the open dialog's name box and takes them (the dialog's Open), once the dialog lists its
// folder under the filter: Qt then selects the typed names it lists, as it does for a user.
void TypeNames(QWidget* Shown, const QString& Names) {
    auto* fileDialog = qobject_cast<QFileDialog*>(Shown);
    ASSERT_NE(fileDialog, nullptr);
    // Under the Media filter (*.avi;*.mpg) only old.avi is listed, so waiting for it ensures the
    // folder was read before names are typed.
    ASSERT_EQ(Listed(fileDialog, 1), QStringList{"old.avi"});
    auto* edit = fileDialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(Names);
    static_cast<QDialog*>(fileDialog)->accept();
}

// Two of the three files fall outside the first filter, so typed names are tested against files
// the dialog does not list.
class TypedNamesTest : public FileDialogTest {
protected:
    void SetUp() override {
        for (const char* name : {"movie.mp4", "clip.webm", "old.avi"})
            WriteFile(dir.File(name), "x");
        dialog.Filter = "Media|*.avi;*.mpg|All Files(*.*)|*.*";
        dialog.Options = forms::ofAllowMultiSelect;
        dialog.InitialDir = dir.Path();
    }
    TempDir dir;
    TOpenDialog dialog;
};

// Names typed are taken whatever the filter, in the order typed, though one of them is listed under it.
TEST_F(TypedNamesTest, AreAllTakenWhateverTheFilter) {
    WhileModal modal([](QWidget* shown) { TypeNames(shown, R"("movie.mp4" "clip.webm" "old.avi")"); });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(modal.Ran());
    EXPECT_EQ(dialog.Files.Items(), (V{dir.File("movie.mp4"), dir.File("clip.webm"), dir.File("old.avi")}));
    EXPECT_EQ(dialog.FileName, dir.File("movie.mp4"));
    // The first filter, Media, stays chosen, reported here as 1.
    EXPECT_EQ(dialog.FilterIndex, 1);
}

// A typed name that does not exist gets the dialog's message, and the dialog stays for the user to mend the
// names; nothing is chosen.
TEST_F(TypedNamesTest, OneThatDoesNotExistGetsTheDialogsMessage) {
    QString message;
    bool stayed = false;
    WhileModal modal([&](QWidget* shown) {
        // The nested watcher catches the message box the dialog raises on accept, records its text
        // and closes it, so the accept can return.
        WhileModal box([&](QWidget* Box) {
            if (auto* b = qobject_cast<QMessageBox*>(Box))
                message = b->text();
            Box->close();
        });
        TypeNames(shown, R"("movie.mp4" "gone.mp4" "old.avi")");
        EXPECT_TRUE(box.Ran());
        // Still being visible after the box shows that the dialog refused the accept.
        stayed = shown->isVisible();
        // Rejecting ends the modal run, so Execute returns false.
        static_cast<QDialog*>(shown)->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(modal.Ran());
    EXPECT_EQ(message.toStdString(),
              "gone.mp4\nFile not found.\nPlease verify the correct file name was given.");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(dialog.Files.Empty());
}

TEST_F(FileDialogTest, CancellingLeavesTheChoiceAsItWas) {
    TOpenDialog dialog;
    dialog.FileName = "/m/before.avi";
    // Rejecting at once is the user's cancel; FileName must keep its earlier value.
    WhileModal modal([](QWidget* shown) { qobject_cast<QDialog*>(shown)->reject(); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(modal.Ran());
    EXPECT_EQ(dialog.FileName, "/m/before.avi");
    EXPECT_TRUE(dialog.Files.Empty());
}

} // namespace
