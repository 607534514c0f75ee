/*
 * Runs a std::function on a POSIX thread and makes sure the thread is joined once. The constructor
 * passes the body to runBody() through pthread_create's untyped pointer. From then on joinable_
 * records whether this handle still owes a join: a move hands that duty over, and join() ends it.
 */
#include "parallel/worker_thread.h"

#include <memory>
#include <system_error>
#include <utility>

namespace rl::parallel {
namespace {

void* runBody(void* body) {
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
  (*owned)();
  return nullptr;
}

// The attributes of a new worker: its stack size, unless the default.
class WorkerAttributes {
 public:
  WorkerAttributes() {
    pthread_attr_init(&attr_);
    if (kWorkerStackBytes != 0) pthread_attr_setstacksize(&attr_, kWorkerStackBytes);
  }
  ~WorkerAttributes() { pthread_attr_destroy(&attr_); }
  WorkerAttributes(const WorkerAttributes&) = delete;
  WorkerAttributes& operator=(const WorkerAttributes&) = delete;
  const pthread_attr_t* get() const { return &attr_; }

 private:
  pthread_attr_t attr_;
};

}  // namespace

WorkerThread::WorkerThread(std::function<void()> body) {
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  const WorkerAttributes attributes;
  const int failed = pthread_create(&id_, attributes.get(), runBody, owned.get());
  if (failed != 0) throw std::system_error(failed, std::generic_category(), "pthread_create");
  // Until this point the unique_ptr frees the body if the start fails and throws; afterwards
  // runBody() deletes it.
  owned.release();  // the new thread owns it now
  joinable_ = true;
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : id_(other.id_), joinable_(std::exchange(other.joinable_, false)) {}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (this != &other) {
    // The thread held so far is joined before its id is overwritten, as nothing could join it
    // later.
    if (joinable_) join();
    id_ = other.id_;
    joinable_ = std::exchange(other.joinable_, false);
  }
  return *this;
}

WorkerThread::~WorkerThread() {
  if (joinable_) join();
}

void WorkerThread::join() {
  if (!joinable_) return;
  pthread_join(id_, nullptr);
  joinable_ = false;
}

}  // namespace rl::parallel
