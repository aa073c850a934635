/*
 * Keeps two replaceable functions in function-local statics, one giving the global float and one
 * making sources. A call uses the installed function if there is one and the built-in default
 * otherwise.
 */
#include "foundation/RandomSource.h"

namespace game {

namespace {
GlobalRandom::Provider& GlobalProvider() {
  static GlobalRandom::Provider provider;
  return provider;
}
RandomSourceFactory::Factory& SourceFactory() {
  static RandomSourceFactory::Factory factory;
  return factory;
}
}  // namespace

float GlobalRandom::Value() {
  if (GlobalProvider()) return GlobalProvider()();
  // Seeded once, on the first call that finds no provider; later calls continue the same sequence.
  static std::mt19937 engine(std::random_device{}());
  // 24 random bits over 2^24 - 1, so both 0 and 1 come out.
  return static_cast<float>(engine() >> 8) / 16777215.0f;
}

GlobalRandom::Provider GlobalRandom::SetProvider(Provider provider) {
  Provider previous = std::move(GlobalProvider());
  GlobalProvider() = std::move(provider);
  return previous;
}

std::unique_ptr<IRandomSource> RandomSourceFactory::Create() {
  if (SourceFactory()) return SourceFactory()();
  return std::make_unique<DefaultRandomSource>();
}

RandomSourceFactory::Factory RandomSourceFactory::SetFactory(Factory factory) {
  Factory previous = std::move(SourceFactory());
  SourceFactory() = std::move(factory);
  return previous;
}

}  // namespace game
