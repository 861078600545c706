// The hidden file list: names kept in order under a control name, never shown.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace platform::forms {

// A file list that is never shown, as a form keeps one to pick a file from: the names it is
// given, in their order. It is a widget only so that the form finds it by its control name; it
// stays hidden when its form is shown, and draws nothing.
class FileList : public QWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    void setNames(QStringList names) { names_ = std::move(names); }
    int count() const { return static_cast<int>(names_.size()); }
    // The name at index; an empty one for an index outside the list.
    QString item(int index) const { return names_.value(index); }

private:
    QStringList names_;
};

}  // namespace platform::forms
