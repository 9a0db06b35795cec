/*
 * Runs the file and folder pickers. A handler installed with SetFileDialogHandler or
 * SetSelectDirectoryHandler takes over the whole call when set; otherwise a non-native Qt dialog
 * is shown. TOpenDialog::Execute turns the class library's "text|patterns" Filter into Qt name
 * filters, maps Options to a file mode, runs OpenFileDialog, and on acceptance writes Files,
 * FileName and FilterIndex back. OpenFileDialog replaces accept so that names typed into the name
 * box are not silently dropped when only some of them are listed.
 */
#include "platform/forms/Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include "platform/win32/Window.h"

namespace forms {

namespace {

// Function-local statics are built on first use and stay empty until a handler is installed.
TFileDialogHandler& Handler() {
    static TFileDialogHandler handler;
    return handler;
}

TSelectDirectoryHandler& DirectoryHandler() {
    static TSelectDirectoryHandler handler;
    return handler;
}

// Keeps empty parts and always returns at least one: "a||b" gives "a", "", "b", and "" gives a
// single empty string.
std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = Text.find(Separator, start);
        parts.push_back(Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Qt's widget dialog, taking every name typed into its name box. Qt takes the typed names only while none of
// them is listed: once one is (it matches the chosen filter), it takes the listed ones and drops the others
// without a word. As in the system's dialog, the names typed are opened whatever the filter, and one that
// does not exist gets the dialog's message.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The files chosen: the names typed when Qt's choice left some out, Qt's choice otherwise.
    QStringList ChosenFiles() const { return typed_.isEmpty() ? selectedFiles() : typed_; }

    void accept() override {
        typed_.clear();
        // Typed names are compared only in multi-select mode; in other modes Qt's own accept is
        // used.
        const QStringList typed = fileMode() == ExistingFiles ? TypedFiles() : QStringList();
        QStringList listed;
        for (const QString& file : selectedFiles())
            listed << QDir::cleanPath(file);
        // When every typed name is among Qt's selection, Qt's choice is complete and its own
        // accept runs.
        if (typed.isEmpty() || std::all_of(typed.begin(), typed.end(),
                                           [&](const QString& File) { return listed.contains(File); })) {
            QFileDialog::accept();
            return;
        }
        // The first name that is missing, or that is a folder, keeps the dialog open; files before
        // it are not opened.
        for (const QString& file : typed) {
            const QFileInfo info(file);
            if (!info.exists()) {
                const win32::FocusReturn focus(this);
                QMessageBox::warning(this, windowTitle(),
                                     QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                                     "correct file name was given.")
                                         .arg(info.fileName()));
                return;
            }
            // A folder among them is opened in the dialog, as Qt does with one.
            if (info.isDir()) {
                setDirectory(info.absoluteFilePath());
                if (QLineEdit* edit = NameEdit())
                    edit->clear();
                return;
            }
        }
        // QDialog::accept is used instead of QFileDialog::accept, which would replace the typed
        // names with its own selection; ChosenFiles then returns typed_.
        typed_ = typed;
        QDialog::accept();
    }

private:
    // Relies on the object name Qt gives its name box; it returns nullptr when no child has that
    // name, and the callers check for that.
    QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // The names in the name box, as Qt reads them: the whole text, or each name between double quotes; a
    // name not in the dialog's folder may begin with "~"; each as a full path.
    QStringList TypedFiles() const {
        const QLineEdit* edit = NameEdit();
        if (edit == nullptr || edit->text().isEmpty())
            return {};
        const QString text = edit->text();
        QStringList names;
        if (!text.contains(u'"')) {
            names << text;
        } else {
            // Splitting on quotes puts the quoted names at the odd positions: "a.txt" "b.txt"
            // gives "", a.txt, " ", b.txt, "", and positions 1 and 3 are taken.
            const QStringList tokens = text.split(u'"');
            for (qsizetype i = 1; i < tokens.size(); i += 2)
                names << tokens[i];
        }
        const QDir folder = directory();
        QStringList files;
        for (QString name : names) {
            if (name.isEmpty())
                continue;
            // "~" is expanded only when no entry of that name exists in the current folder; "~/x"
            // becomes the home path followed by "/x".
            if (!QFileInfo::exists(folder.filePath(name)) && (name == "~" || name.startsWith("~/")))
                name = QDir::homePath() + name.mid(1);
            files << QDir::cleanPath(folder.absoluteFilePath(name));
        }
        return files;
    }

    QStringList typed_;
};

} // namespace

// Each "text|patterns" pair becomes one Qt filter. For example, "Text|*.txt;*.log|All|*.*" gives
// "Text (*.txt *.log)" and "All (*.*)". A trailing text without patterns is dropped, and empty
// patterns are skipped.
std::vector<std::string> FileDialogNameFilters(const std::string& Filter) {
    std::vector<std::string> filters;
    if (Filter.empty())
        return filters;
    const std::vector<std::string> parts = Split(Filter, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns;
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            if (pattern.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += pattern;
        }
        filters.push_back(parts[i] + " (" + patterns + ")");
    }
    return filters;
}

void SetFileDialogHandler(TFileDialogHandler NewHandler) {
    Handler() = std::move(NewHandler);
}

bool TOpenDialog::Execute() {
    if (Handler())
        return Handler()(*this);

    const win32::FocusReturn focus(owner_);
    OpenFileDialog dialog(owner_ != nullptr ? owner_ : QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!Title.empty())
        dialog.setWindowTitle(QString::fromStdString(Title));
    if (IsSaveDialog()) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An overwrite question is asked only when ofOverwritePrompt is set.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (Options & ofOverwritePrompt) == 0);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Multi-select takes precedence over ofFileMustExist, and the ExistingFiles mode already
        // requires that the files exist.
        if ((Options & ofAllowMultiSelect) != 0)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else if ((Options & ofFileMustExist) != 0)
            dialog.setFileMode(QFileDialog::ExistingFile);
        else
            dialog.setFileMode(QFileDialog::AnyFile);
    }
    QStringList nameFilters;
    for (const std::string& filter : FileDialogNameFilters(Filter))
        nameFilters << QString::fromStdString(filter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // FilterIndex counts from 1; an index outside the list leaves Qt's default filter
        // selected.
        if (FilterIndex >= 1 && FilterIndex <= nameFilters.size())
            dialog.selectNameFilter(nameFilters[FilterIndex - 1]);
    }
    if (!InitialDir.empty())
        dialog.setDirectory(QString::fromStdString(InitialDir));
    if (!FileName.empty())
        dialog.selectFile(QString::fromStdString(FileName));

    // On cancel, or when nothing was chosen, all the dialog's properties keep their old values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.ChosenFiles();
    if (chosen.isEmpty())
        return false;
    Files.Clear();
    for (const QString& file : chosen)
        Files.Add(file.toStdString());
    // FileName becomes the first chosen file, and FilterIndex becomes the filter that is selected
    // when the dialog closes, counted from 1.
    FileName = Files[0];
    const auto index = nameFilters.indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        FilterIndex = static_cast<int>(index) + 1;
    return true;
}

void SetSelectDirectoryHandler(TSelectDirectoryHandler NewHandler) {
    DirectoryHandler() = std::move(NewHandler);
}

// A handler works on a copy, so Directory changes only when it reports success; Root is passed to
// the Qt dialog only. An empty result from Qt means cancel and returns false.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory,
                     QWidget* Owner) {
    if (DirectoryHandler()) {
        std::string chosen = Directory;
        if (!DirectoryHandler()(Caption, chosen))
            return false;
        Directory = chosen;
        return true;
    }
    const win32::FocusReturn focus(Owner);
    const QString picked = QFileDialog::getExistingDirectory(
        Owner != nullptr ? Owner : QApplication::activeWindow(), QString::fromStdString(Caption),
        QString::fromStdString(Root), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (picked.isEmpty())
        return false;
    Directory = picked.toStdString();
    return true;
}

} // namespace forms
