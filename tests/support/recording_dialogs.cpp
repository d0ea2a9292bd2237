/*
 * Implements the recording dialogs. Messages, error boxes and code failures are appended to public
 * lists, and all but ErrorMessage then fire the onMessage hook, so the hook already sees the new
 * entry. Each picker answers from the front of its queue through Take, after recording the folder
 * start or counting the font request.
 */
#include "recording_dialogs.h"

namespace glyphory {

namespace {

// The next prepared reply; an empty queue or an empty reply counts as cancel.
std::optional<QString> Take(QStringList& replies) {
  // takeFirst consumes the reply, so each queued answer serves exactly one call.
  const QString reply = replies.isEmpty() ? QString() : replies.takeFirst();
  if (reply.isEmpty()) {
    return std::nullopt;
  }
  return reply;
}

}  // namespace

void RecordingDialogs::Message(const QString& text) {
  messages << text;
  if (onMessage) {
    onMessage();
  }
}

void RecordingDialogs::ErrorBox(const QString& message) {
  errors << ErrorBoxText(message);
  if (onMessage) {
    onMessage();
  }
}

void RecordingDialogs::ErrorMessage(const QString& text) { errorMessages << text; }

bool RecordingDialogs::CodeFailure(const QString& text, const QString& stopCaption) {
  messages << text;
  stopCaptions << stopCaption;
  if (onMessage) {
    onMessage();
  }
  return stopOnCodeFailure;
}

std::optional<QString> RecordingDialogs::ChooseFolder(const QString& start) {
  folderStarts << start;
  return Take(folderReplies);
}

std::optional<QString> RecordingDialogs::ChooseFontFile() {
  ++fontFileRequests;
  return Take(fontFileReplies);
}

std::optional<QString> RecordingDialogs::ChooseTextFile() { return Take(textFileReplies); }

}  // namespace glyphory
