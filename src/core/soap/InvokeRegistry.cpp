/*
 * Function-local statics build each registry at its first use, whatever the initialisation order.
 */
#include "soap/InvokeRegistry.h"

TInvokableClassRegistry& InvRegistry() {
  static TInvokableClassRegistry registry;
  return registry;
}

TRemotableTypeRegistry& RemTypeRegistry() {
  static TRemotableTypeRegistry registry;
  return registry;
}
