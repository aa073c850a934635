/*
 * Screens the user ids found in forms by their shape and, when editions are set, by trying each
 * edition's key until one decrypts the id.
 */
#include "tools/gameserver/UserIdCheck.h"

#include "tools/gameserver/FormData.h"
#include "tools/gameserver/Reply.h"

namespace gameserver {

UserIdCheck::UserIdCheck(RemoteUserIdCodec codec) : codec_(std::move(codec)) {}

void UserIdCheck::SetEditions(std::vector<std::string> editions) {
  std::lock_guard lock(mutex_);
  editions_ = std::move(editions);
}

bool UserIdCheck::Accepts(const std::string& userId) const {
  const auto cipher = RemoteUserIdCodec::DecodeBase64(userId);
  // Decrypt makes the same tests, but with no editions set it is not called, so they must stand
  // here too.
  if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return false;
  // Held through the trial decryptions, so SetEditions cannot replace the list while the loop
  // walks it.
  std::lock_guard lock(mutex_);
  if (editions_.empty()) return true;
  for (const auto& edition : editions_) {
    if (codec_.Decrypt(userId, edition)) return true;
  }
  return false;
}

const std::string& UserIdCheck::Read(const FormData& form, const std::string& fieldName) const {
  const std::string& id = form.Text(fieldName);
  if (!Accepts(id)) {
    throw RequestError(ReturnCode::MalformedField, "field '" + fieldName + "' is not a remote user id");
  }
  return id;
}

std::vector<std::string> UserIdCheck::AllEditions() {
  return {"pomeli", "dastel", "glimmer", "brakken", "tolvek", "wendril", "ombrel", "vantor"};
}

}  // namespace gameserver
