#pragma once
// Everything a chain needs: tasks, waits, combinators, completion sources, cancellation and gates.

#include "engine/async/AsyncGate.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/async/WhenAny.h"
