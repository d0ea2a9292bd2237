// Dialogs that record every call instead of showing anything, for the window
// tests.
#pragma once

#include <QStringList>
#include <functional>
#include <optional>

#include "ui/dialogs.h"

namespace glyphory {

// Records every dialog instead of showing it; pickers answer from queues
// (an empty queue or an empty reply counts as cancel). `onMessage` runs after a message or an
// error box is recorded, as a user acting while the dialog is open.
class RecordingDialogs final : public Dialogs {
 public:
  QStringList messages;  // Message and CodeFailure
  QStringList errors;    // ErrorBox, already with its full stop
  QStringList errorMessages;
  QStringList folderReplies;
  QStringList fontFileReplies;
  QStringList textFileReplies;
  QStringList folderStarts;
  int fontFileRequests = 0;
  bool stopOnCodeFailure = false;  // CodeFailure's answer
  QStringList stopCaptions;        // CodeFailure's second button
  std::function<void()> onMessage;

  void Message(const QString& text) override;
  void ErrorBox(const QString& message) override;
  void ErrorMessage(const QString& text) override;
  bool CodeFailure(const QString& text, const QString& stopCaption) override;
  std::optional<QString> ChooseFolder(const QString& start) override;
  std::optional<QString> ChooseFontFile() override;
  std::optional<QString> ChooseTextFile() override;
};

}  // namespace glyphory
